// The bar property dialogs driven as a user would: each EditBar fills the
// dialog from the bar and writes it back only on OK, the checks on OK come
// in the dialog's order and keep it open, and the options of the type word
// survive a round trip.
#include "core/kernel/strings.h"
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "editors/stage/action/dialogs/actor_info_dlg.h"
#include "editors/stage/action/dialogs/actor_name_dlgs.h"
#include "editors/stage/action/dialogs/light_camera_dlgs.h"
#include "editors/stage/action/dialogs/obj_file_info_dlg.h"
#include "editors/stage/action/dialogs/track_bar_dlgs.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/color_button.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Deleter that hands a bar to free_bar, so each test's bar is released when its BarPtr goes out of
// scope, including after an ASSERT ends the test early.
struct BarFree {
    void operator()(Bar* bar) const { free_bar(bar); }
};
using BarPtr = std::unique_ptr<Bar, BarFree>;

// A name ORs BAR_NAMED into the type before new_bar gets it. Start and end are narrowed to
// uint16_t, so callers pass frames that fit. For example, make_bar(BAR_FOLLOW_PATH, 10, 19,
// "PATH") gives a named bar covering ten frames.
BarPtr make_bar(unsigned type, int start, int end, const char* name = nullptr)
{
    Bar* bar = new_bar(name ? type | BAR_NAMED : type, name);
    bar->start = uint16_t(start);
    bar->end = uint16_t(end);
    return BarPtr(bar);
}

// Types into the edits named, presses OK and then Cancel when the dialog is
// still open; whether OK closed it.
template <typename Dialog>
void fill_and_ok(const std::vector<std::pair<QLineEdit*, QString>>& typing, Dialog* d, bool* closed)
{
    for (const auto& [edit, text] : typing) {
        // An empty text stands for an emptied field, so the edit is cleared instead of typed into.
        if (text.isEmpty())
            edit->clear();
        else
            type(edit, text);
    }
    press(d, QDialogButtonBox::Ok);
    *closed = !d->isVisible();
    // A refused OK leaves the dialog shown, and Cancel then ends it. This is why every refused
    // case below expects EditBar to return IDCANCEL.
    if (!*closed)
        press(d, QDialogButtonBox::Cancel);
}

TEST(BarDialogs, APositionBarRoundTripsAndOnlyOkWrites)
{
    BarPtr bar = make_bar(BAR_POSITION, 5, 10);
    const Vector v{1.5f, -2, 3};
    bar_set_vector(bar.get(), 0, &v);
    bar->type |= 0x0300; // spline, discontinuous

    // The first run types into the first value and cancels; x still reading 1.5 afterwards shows
    // that nothing typed reaches the bar without OK.
    CPositionInfoDlg cancelled;
    in_dialog<CPositionInfoDlg>([](CPositionInfoDlg* d) {
        type(d->valueEdits[0], "99");
        press(d, QDialogButtonBox::Cancel);
    });
    // The two numbers after the bar are the frame range that start and end are checked against, as
    // the messages in the frame test show for 5 and 20.
    EXPECT_EQ(cancelled.EditBar(bar.get(), 1, 20), int(IDCANCEL));
    EXPECT_EQ(bar_vector(bar.get(), 0).x, 1.5f);

    CPositionInfoDlg dialog;
    QString shown[3];
    bool discontinuousEnabled = false;
    // The lambda runs while the dialog is open, so it can read the filled-in fields before typing
    // over them.
    in_dialog<CPositionInfoDlg>([&](CPositionInfoDlg* d) {
        for (int i = 0; i < 3; ++i)
            shown[i] = d->valueEdits[i]->text();
        // Read before the spline box is clicked, while the bar still carries both curve bits set
        // on entry.
        discontinuousEnabled = d->curve.discontinuous->isEnabled();
        type(d->valueEdits[0], "7.25");
        type(d->endEdit, "12");
        d->curve.spline->click(); // off: Discontinuous Knot goes with it
        EXPECT_FALSE(d->curve.discontinuous->isEnabled());
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(dialog.EditBar(bar.get(), 1, 20), int(IDOK));
    EXPECT_EQ(shown[0], "1.5");
    EXPECT_EQ(shown[1], "-2");
    EXPECT_TRUE(discontinuousEnabled);
    EXPECT_EQ(bar_vector(bar.get(), 0).x, 7.25f);
    // y was not typed into, so it keeps its old value -2 through the OK write.
    EXPECT_EQ(bar_vector(bar.get(), 0).y, -2.0f);
    // 12 lies inside the 1..20 range given to EditBar, so it is accepted.
    EXPECT_EQ(bar->end, 12);
    EXPECT_EQ(bar->type, BAR_POSITION); // both flags cleared
}

TEST(BarDialogs, FramesAreCheckedInOrderWithinTheFreeRange)
{
    // Each row is checked against the range 5..20. 21..10 is both out of range and reversed, yet
    // it gets the range message, so range comes before order. "x" fails as a non-integer. 12..12
    // and 5..20 show that equal frames and both bounds are accepted.
    struct Case {
        const char* start;
        const char* end;
        const char* message; // null: accepted
    } const cases[] = {
        {"4", "10", "Please enter an integer between 5 and 20."},
        {"21", "10", "Please enter an integer between 5 and 20."},
        {"6", "21", "Please enter an integer between 5 and 20."},
        {"x", "10", "Please enter an integer."},
        {"12", "11", "Start Frame can't be greater than End Frame"},
        {"12", "12", nullptr},
        {"5", "20", nullptr},
    };
    for (const Case& c : cases) {
        // The bar starts at 8..9, and no typed start is 8, so a refused case shows up as start
        // still being 8.
        BarPtr bar = make_bar(BAR_AXIS, 8, 9);
        MessageRecorder messages;
        CAxisInfoDlg dialog;
        bool closed = false;
        in_dialog<CAxisInfoDlg>([&](CAxisInfoDlg* d) {
            fill_and_ok({{d->startEdit, c.start}, {d->endEdit, c.end}}, d, &closed);
        });
        const int result = dialog.EditBar(bar.get(), 5, 20);
        EXPECT_EQ(closed, c.message == nullptr) << c.start << ".." << c.end;
        if (c.message) {
            EXPECT_EQ(result, int(IDCANCEL));
            // Exactly one message per refusal: the first failing check stops the rest.
            ASSERT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last_text(), c.message);
            EXPECT_EQ(bar->start, 8);
        } else {
            EXPECT_EQ(result, int(IDOK));
            EXPECT_EQ(bar->start, atoi(c.start));
            EXPECT_EQ(bar->end, atoi(c.end));
        }
    }
}

TEST(BarDialogs, TheLightShowsItsColourAndIntensityAndKeepsThem)
{
    // The dialog shows the three floats as a colour swatch plus an intensity. 127.5 appears as the
    // byte 128, and an all -40 grey comes out as a white swatch with intensity -40.
    struct Case {
        float rgb[3];
        const char* intensity;
        ColorRef swatch;
    } const cases[] = {
        {{255, 127.5f, 0}, "255", make_colorref(255, 128, 0)},
        {{-40, -40, -40}, "-40", make_colorref(255, 255, 255)},
    };
    for (const Case& c : cases) {
        BarPtr bar = make_bar(BAR_LIGHT, 1, 10);
        for (int i = 0; i < 3; ++i)
            bar_set_float(bar.get(), i, c.rgb[i]);
        CLightInfoDlg dialog;
        QString intensity;
        ColorRef swatch = 0;
        in_dialog<CLightInfoDlg>([&](CLightInfoDlg* d) {
            intensity = d->intensityEdit->text();
            swatch = d->colorButton->GetColor();
            press(d, QDialogButtonBox::Ok);
        });
        EXPECT_EQ(dialog.EditBar(bar.get(), 1, 20), int(IDOK));
        EXPECT_EQ(intensity, c.intensity);
        EXPECT_EQ(swatch, c.swatch);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(bar_float(bar.get(), i), c.rgb[i], 0.6) << i;
    }
}

TEST(BarDialogs, TheLightsOptionsRoundTripThroughItsControls)
{
    BarPtr bar = make_bar(BAR_LIGHT, 1, 10);
    // 0x0200 is type 1 (Parallel Rays), 2 << 10 is shape 2 and 1 << 13 is falloff 1; 0x1000 and
    // 0x8000 are the shadows and no-lens-flare bits. An OK without touching a control must give
    // this same word back.
    bar->type = BAR_LIGHT | 0x0200 | (2 << 10) | 0x1000 | (1 << 13) | 0x8000;
    const uint16_t before = bar->type;
    CLightInfoDlg same;
    in_dialog<CLightInfoDlg>([](CLightInfoDlg* d) { press(d, QDialogButtonBox::Ok); });
    EXPECT_EQ(same.EditBar(bar.get(), 1, 10), int(IDOK));
    EXPECT_EQ(bar->type, before);

    CLightInfoDlg changed;
    in_dialog<CLightInfoDlg>([](CLightInfoDlg* d) {
        // Every control moves. Type 0 sets 0x0100, shape 1 is 1 << 10 and falloff 2 is 2 << 13.
        // The two check boxes were set before and are clicked off, so 0x1000 and 0x8000 vanish
        // from the expected word.
        d->typeButtons[0]->click();
        d->shapeButtons[1]->click();
        d->falloffButtons[2]->click();
        d->shadowsBox->click();
        d->noLensFlareBox->click();
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(changed.EditBar(bar.get(), 1, 10), int(IDOK));
    EXPECT_EQ(bar->type, BAR_LIGHT | 0x0100 | (1 << 10) | (2 << 13));
}

TEST(BarDialogs, ALightTypeNoButtonShowsStaysUnlessOneIsPicked)
{
    // Type bits 0 read as no choice, and bits 3 as a choice no button has, so neither case checks
    // a button. Such bits survive an untouched OK, and only a click replaces them with 0x0100 or
    // 0x0200.
    struct Case {
        const char* what;
        uint16_t bits;
        int pick; // the type button clicked, -1 none
        uint16_t written;
    } cases[] = {
        {"type bits 0, OK", 0x0000, -1, 0x0000},
        {"type bits 0, Parallel Rays picked", 0x0000, 1, 0x0200},
        {"type bits 0, Point Source picked", 0x0000, 0, 0x0100},
        {"type bits 3, OK", 0x0300, -1, 0x0300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarPtr bar = make_bar(BAR_LIGHT, 1, 10);
        // 0x1000 rides along to show that the other option bits are kept.
        bar->type = uint16_t(BAR_LIGHT | 0x1000 | c.bits);
        // Starts true so the EXPECT_FALSE below fails if the lambda never ran.
        bool anyShown = true;
        CLightInfoDlg dialog;
        in_dialog<CLightInfoDlg>([&](CLightInfoDlg* d) {
            anyShown = false;
            for (QAbstractButton* button : d->typeButtons)
                anyShown = anyShown || button->isChecked();
            if (c.pick >= 0)
                d->typeButtons[size_t(c.pick)]->click();
            press(d, QDialogButtonBox::Ok);
        });
        ASSERT_EQ(dialog.EditBar(bar.get(), 1, 10), int(IDOK));
        EXPECT_FALSE(anyShown);
        EXPECT_EQ(bar->type, BAR_LIGHT | 0x1000 | c.written);
    }
}

TEST(BarDialogs, LightAndCameraTransitionsStayWithinTheBar)
{
    // A bar on 1..10 spans ten frames: nine transition frames fit, ten are too many, and -1 fails
    // the range check.
    struct Case {
        const char* transition;
        const char* message;
    } const cases[] = {
        {"9", nullptr},
        {"10", "Too many transition frames"},
        {"-1", "Please enter an integer between 0 and 9."},
    };
    for (const Case& c : cases) {
        // Light and camera dialogs must give the same answers, so each case runs on both.
        for (bool light : {true, false}) {
            BarPtr bar = make_bar(light ? BAR_LIGHT : BAR_CAMERA, 1, 10);
            MessageRecorder messages;
            bool closed = false;
            int result = 0;
            if (light) {
                CLightInfoDlg dialog;
                in_dialog<CLightInfoDlg>([&](CLightInfoDlg* d) {
                    fill_and_ok({{d->transitionEdit, c.transition}}, d, &closed);
                });
                result = dialog.EditBar(bar.get(), 1, 20);
            } else {
                CCameraInfoDlg dialog;
                in_dialog<CCameraInfoDlg>([&](CCameraInfoDlg* d) {
                    fill_and_ok({{d->transitionEdit, c.transition}}, d, &closed);
                });
                result = dialog.EditBar(bar.get(), 1, 20);
            }
            EXPECT_EQ(closed, !c.message) << c.transition << (light ? " light" : " camera");
            if (c.message) {
                EXPECT_EQ(result, int(IDCANCEL));
                EXPECT_EQ(messages.last_text(), c.message);
                // Word 3 of the data holds the transition; a refusal leaves it at 0, the value the
                // test expects of a new bar.
                EXPECT_EQ(bar_word(bar.get(), 3), 0u);
            } else {
                EXPECT_EQ(int32_t(bar_word(bar.get(), 3)), atoi(c.transition));
            }
        }
    }
}

TEST(BarDialogs, ACameraWithoutChoicesIsWrittenBackWithTheFirstOfEachPair)
{
    BarPtr bar = make_bar(BAR_CAMERA, 1, 4);
    // No pair bit is set, so each of the three button pairs has to fall back to its first button.
    bar->type = BAR_CAMERA;
    CCameraInfoDlg dialog;
    bool firsts = false;
    in_dialog<CCameraInfoDlg>([&](CCameraInfoDlg* d) {
        firsts = d->ySizeButtons[0]->isChecked() && d->apertureButtons[0]->isChecked() &&
                 d->eyeButtons[0]->isChecked();
        type(d->distanceEdit, "2.5");
        d->eyeButtons[1]->click();
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(dialog.EditBar(bar.get(), 1, 4), int(IDOK));
    EXPECT_TRUE(firsts);
    // Size and aperture keep their first buttons (0x0100, 0x0400), while the click on eye button 1
    // writes 0x2000, the second bit of its pair.
    EXPECT_EQ(bar->type, BAR_CAMERA | 0x0100 | 0x0400 | 0x2000);
    // Float 0 of the data holds the typed distance.
    EXPECT_EQ(bar_float(bar.get(), 0), 2.5f);
}

TEST(BarDialogs, TheAlignToPathChoiceRoundTrips)
{
    for (int choice = 0; choice < 4; ++choice) {
        BarPtr bar = make_bar(BAR_ALIGN_TO_PATH, 1, 4);
        CAlignPathInfoDlg dialog;
        in_dialog<CAlignPathInfoDlg>([choice](CAlignPathInfoDlg* d) {
            d->choiceButtons[choice]->click();
            press(d, QDialogButtonBox::Ok);
        });
        EXPECT_EQ(dialog.EditBar(bar.get(), 1, 4), int(IDOK));
        EXPECT_EQ(read_align_path_choice(bar->type), choice);
        // The choice bits sit above the low byte, which must still hold the bar's type.
        EXPECT_EQ(bar->type & 0x00FF, BAR_ALIGN_TO_PATH);
    }
}

TEST(BarDialogs, FollowPathEasesFitTheBar)
{
    // The bar 10..19 spans ten frames, so acceleration plus deceleration may total ten: 4 + 6 fits
    // and 5 + 6 is too many. Each ease alone must lie in 0..10, so 11 and -1 are refused by range.
    struct Case {
        const char* acceleration;
        const char* deceleration;
        const char* message;
    } const cases[] = {
        {"4", "6", nullptr},
        {"5", "6", "Too Many Acceleration/Deceleration Frames"},
        {"11", "0", "Please enter an integer between 0 and 10."},
        {"0", "-1", "Please enter an integer between 0 and 10."},
    };
    for (const Case& c : cases) {
        BarPtr bar = make_bar(BAR_FOLLOW_PATH, 10, 19, "PATH");
        MessageRecorder messages;
        CFollowPathInfoDlg dialog;
        bool closed = false;
        in_dialog<CFollowPathInfoDlg>([&](CFollowPathInfoDlg* d) {
            fill_and_ok(
                {{d->accelerationEdit, c.acceleration}, {d->decelerationEdit, c.deceleration}}, d,
                &closed);
        });
        // The last two arguments take an actor list and the bar's own actor, as in the track
        // dialog below; neither is needed here.
        dialog.EditBar(bar.get(), 1, 30, nullptr, nullptr);
        EXPECT_EQ(closed, !c.message) << c.acceleration << "+" << c.deceleration;
        if (c.message) {
            EXPECT_EQ(messages.last_text(), c.message);
        } else {
            // Word 3 reads 6, the deceleration typed in the one accepted case.
            EXPECT_EQ(int32_t(bar_word(bar.get(), 3)), 6);
        }
    }
}

TEST(BarDialogs, ActorNamesAreBrowsedFromTheListAndReplaceTheBarsString)
{
    List actors;
    list_new(&actors);
    const char* names[] = {"CAMERA", "GLOBALS", "BALL", "PATH"};
    // Four actors are linked in this order; BALL serves as the bar's own actor below.
    for (const char* name : names) {
        Actor* actor = new_actor();
        std::strcpy(actor->name, name);
        list_add_tail(&actors, &actor->node);
    }
    Actor* own = find_actor("BALL", &actors);
    BarPtr bar = make_bar(BAR_TRACK, 1, 5, "CAMERA");
    // The name pointer is kept so the test can tell whether the string was replaced or left.
    const char* oldName = bar->name;

    CTrackInfoDlg withoutList;
    bool enabled = true;
    in_dialog<CTrackInfoDlg>([&](CTrackInfoDlg* d) {
        // With no actor list passed, the browse button is disabled.
        enabled = d->browseButton->isEnabled();
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(withoutList.EditBar(bar.get(), 1, 5, nullptr, nullptr), int(IDOK));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(bar->name, oldName); // same text: the string stays

    CTrackInfoDlg dialog;
    const Actor* excluded = nullptr;
    const Actor* preselected = nullptr;
    // Replaces the chooser the browse button opens. It records the actor to leave out and the one
    // to preselect, and returns PATH as if the user had picked it.
    dialog.services.chooseActor = [&](QWidget*, List* list, const Actor* o, Actor* pre) {
        excluded = o;
        preselected = pre;
        return find_actor("PATH", list);
    };
    in_dialog<CTrackInfoDlg>([&](CTrackInfoDlg* d) {
        enabled = d->browseButton->isEnabled();
        d->browseButton->click();
        type(d->finalEdit, "90");
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(dialog.EditBar(bar.get(), 1, 5, &actors, own), int(IDOK));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(excluded, own);
    // The preselected actor is the one named by the bar's current text, CAMERA.
    EXPECT_EQ(preselected, find_actor("CAMERA", &actors));
    EXPECT_STREQ(bar->name, "PATH");
    EXPECT_EQ(bar_float(bar.get(), 2), 90.0f);

    MessageRecorder messages;
    CAssociationInfoDlg tooLong;
    BarPtr association = make_bar(BAR_ASSOCIATION, 1, 5, "BALL");
    bool closed = false;
    in_dialog<CAssociationInfoDlg>([&](CAssociationInfoDlg* d) {
        // The edit's own length limit is raised so that eighteen characters get typed and the
        // length check on OK refuses them, not the edit.
        d->nameEdit->setMaxLength(100);
        fill_and_ok({{d->nameEdit, "ABCDEFGHIJKLMNOPQR"}}, d, &closed);
    });
    tooLong.EditBar(association.get(), 1, 5, &actors, own);
    EXPECT_FALSE(closed);
    // Seventeen is the limit for a bar name, and the association keeps BALL.
    EXPECT_EQ(messages.last_text(), "Please enter no more than 17 characters.");
    EXPECT_STREQ(association->name, "BALL");
    free_actor_list(&actors);
}

TEST(BarDialogs, TheObjectFileBarKeepsItsStateNameAndFlags)
{
    BarPtr bar = make_bar(BAR_OBJECT_FILE, 1, 5, "/tmp/a.qob");
    // For the object file bar, 0x0200 and 0x0400 are spline and discontinuous, so the bar comes in
    // with both set.
    bar->type |= 0x0600;
    CObjFileInfoDlg dialog;
    bool discontinuousEnabled = false;
    in_dialog<CObjFileInfoDlg>([&](CObjFileInfoDlg* d) {
        discontinuousEnabled = d->curve.discontinuous->isEnabled();
        type(d->stateEdit, "ABCDEFGHIJKLMNOPQ"); // 17 characters
        type(d->fileEdit, "/tmp/b.qob");
        d->curve.spline->click();
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(dialog.EditBar(bar.get(), 1, 5), int(IDOK));
    EXPECT_TRUE(discontinuousEnabled);
    EXPECT_STREQ(bar->name, "/tmp/b.qob");
    // The state name is stored as a C string 20 bytes into the bar's data.
    EXPECT_STREQ(reinterpret_cast<const char*>(bar_data(bar.get()) + 20), "ABCDEFGHIJKLMNOPQ");
    // Turning the spline off drops both curve bits, leaving only the named flag and the type.
    EXPECT_EQ(bar->type, BAR_NAMED | BAR_OBJECT_FILE);
}

TEST(BarDialogs, AGivenObjectFixesTheFileAndListsItsStates)
{
    BarPtr bar = make_bar(BAR_OBJECT_FILE, 1, 5, "/tmp/a.qob");
    Object* object = new_object();
    MessageRecorder messages;
    CObjFileInfoDlg dialog;
    // Both are set before EditBar, so the dialog opens with the file fixed to this object.
    dialog.fileFixed = true;
    dialog.givenObject = object;
    bool fileEnabled = true;
    in_dialog<CObjFileInfoDlg>([&](CObjFileInfoDlg* d) {
        fileEnabled = d->fileEdit->isEnabled() || d->browseFileButton->isEnabled();
        // The object from new_object has no states, so browsing states shows a message instead of
        // a list.
        d->browseStateButton->click();
        press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(dialog.EditBar(bar.get(), 1, 5), int(IDCANCEL));
    EXPECT_FALSE(fileEnabled);
    EXPECT_EQ(messages.last_text(), "The object has no states defined");
    free_object(object, nullptr);
}

TEST(ActorInfoDlg, RefusesEmptyUsedAndBadNamesAndLayersUnlessLocked)
{
    // Refusals come in the dialog's order: an empty name, a name the predicate reports as used,
    // then a layer outside 0..99. When locked, both edits are disabled, nothing is typed, and OK
    // keeps CAMERA and layer 3.
    struct Case {
        const char* name;
        const char* layer;
        bool locked;
        const char* message;
    } const cases[] = {
        {"BALL2", "12", false, nullptr},
        {"", "12", false, "Please enter a name"},
        {"BALL", "12", false, "That name is already used"},
        {"GLOBALS", "12", false, "That name is already used"},
        {"BALL2", "100", false, "Please enter an integer between 0 and 99."},
        {"CAMERA", "0", true, nullptr},
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        char name[NAME_SIZE] = "CAMERA";
        uint16_t layer = 3;
        bool closed = false;
        in_dialog<CActorInfoDlg>([&](CActorInfoDlg* d) {
            if (!c.locked)
                fill_and_ok({{d->nameEdit, c.name}, {d->layerEdit, c.layer}}, d, &closed);
            else {
                EXPECT_FALSE(d->nameEdit->isEnabled());
                EXPECT_FALSE(d->layerEdit->isEnabled());
                fill_and_ok({}, d, &closed);
            }
        });
        // Returns 1 when OK is accepted and 0 otherwise. The lambda tells which names count as
        // used, here BALL and GLOBALS.
        const int result = edit_actor_info(
            name, &layer, c.locked,
            [](const std::string& n) { return n == "BALL" || n == "GLOBALS"; }, nullptr);
        EXPECT_EQ(closed, !c.message) << c.name;
        EXPECT_EQ(result, c.message ? 0 : 1) << c.name;
        if (c.message) {
            EXPECT_EQ(messages.last_text(), c.message);
            EXPECT_STREQ(name, "CAMERA");
        } else if (!c.locked) {
            EXPECT_STREQ(name, c.name);
            EXPECT_EQ(layer, atoi(c.layer));
        } else {
            EXPECT_STREQ(name, "CAMERA");
            EXPECT_EQ(layer, 3);
        }
    }
}

} // namespace

namespace {

// An alignment bar whose angles hold a negative zero (as a new bar's may)
// shows them as 0, and a float angle without its float error.
TEST(BarDialogs, AlignmentInfoShowsZeroWithoutASign)
{
    BarPtr bar = make_bar(BAR_ALIGNMENT, 1, 10);
    const Vector v{0.1f, -0.0f, -0.0f};
    bar_set_vector(bar.get(), 0, &v);
    CAlignInfoDlg dialog;
    QString shown[3];
    in_dialog<CAlignInfoDlg>([&shown](CAlignInfoDlg* d) {
        for (int i = 0; i < 3; ++i)
            shown[i] = d->valueEdits[i]->text();
        press(d, QDialogButtonBox::Cancel);
    });
    // Cancel is enough, since only what the edits show is under test.
    EXPECT_EQ(dialog.EditBar(bar.get(), 1, 20), int(IDCANCEL));
    EXPECT_EQ(shown[0], "0.1");
    EXPECT_EQ(shown[1], "0");
    EXPECT_EQ(shown[2], "0");
}

} // namespace
