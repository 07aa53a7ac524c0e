/*
 * Builds the project's layer rules and checks a source tree against them. find_include_violations
 * walks only the top folders that some rule's from list names. For each source file it keeps the
 * rules whose from patterns match its root-relative path and whose except patterns do not. It then
 * reads the file line by line, resolves each include to a root-relative target and records one
 * violation per rule that forbids it. Folder patterns end in '/', and '*' may stand within a
 * single folder name. include_rules() builds the list once and returns the same vector on every
 * call.
 */
#include "tests/layers/include_rules.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// The editors; each includes none of the others.
const char* const kEditors[] = {"editors/detail/", "editors/stage/", "editors/forms/",
                                "editors/spline/"};
// The renderers; each includes none of the others' files (what they share
// lives in render/raster/, render/shading/ and render/renderer/).
const char* const kRenderers[] = {"render/wire/", "render/scanline/", "render/tracer/"};

// One rule per member of the group: none includes another.
void add_exclusive(std::vector<IncludeRule>& rules, const char* why, const char* const* begin,
                   const char* const* end)
{
    // One rule per member: with the three renderers, render/wire/ forbids render/scanline/ and
    // render/tracer/, and so on. A member is skipped against itself by pointer, so files may still
    // include their own folder.
    for (const char* const* from = begin; from != end; ++from) {
        // Fields run why, from, except, forbidden; from holds only this member and nothing is
        // excepted.
        IncludeRule rule{why, {*from}, {}, {}};
        for (const char* const* other = begin; other != end; ++other)
            if (other != from)
                rule.forbidden.push_back(*other);
        rules.push_back(rule);
    }
}

std::vector<IncludeRule> make_rules()
{
    // Order matters: when one include breaks several rules, the violations follow this list, and
    // the two exclusive groups appended below come last.
    std::vector<IncludeRule> rules = {
        {"no Qt below the window framework",
         {"core/", "display/", "geometry/", "animation/", "platform/base/", "platform/imaging/",
          "platform/video/", "platform/fonts/", "render/", "modules/api/"},
         {"render/ui/"},
         {"<Q"}},
        {"module evaluate code has no Qt (only its pages, sheets and dialogs do)",
         {"modules/textures/", "modules/effects/"},
         {"modules/*/*/*page*", "modules/*/*/*sheet*", "modules/*/*/*dialog*", "modules/*/*/*dlg*",
          "modules/*/*/pages/", "modules/*/*/dialogs/"},
         {"<Q", "platform/ui/", "render/ui/"}},
        {"the lower layers never include the application or the editors",
         {"core/", "platform/", "display/", "modules/api/"},
         {"platform/ui/"},
         {"app/", "editors/"}},
        {"the core includes nothing above it",
         {"core/"},
         {},
         {"platform/", "display/", "geometry/", "animation/", "render/", "editors/", "app/",
          "modules/", "resources/"}},
        {"the pixel surfaces include nothing above them",
         {"display/"},
         {},
         {"platform/", "geometry/", "animation/", "render/", "editors/", "app/", "modules/"}},
        {"geometry includes nothing of the renderers, the frame evaluator, the editors or the "
         "application",
         {"geometry/"},
         {},
         {"render/", "animation/", "editors/", "app/"}},
        {"engine code never includes the editor framework",
         {"geometry/", "render/", "animation/", "modules/textures/", "modules/effects/"},
         {"render/ui/"},
         {"editors/common/"}},
        {"the frame evaluator is engine code: nothing of the editors, the application or the "
         "user interface",
         {"animation/"},
         {},
         {"editors/", "app/", "render/ui/", "platform/ui/"}},
        {"the renderers and their pages never include the application or the editors",
         {"render/"},
         {},
         {"app/", "editors/"}},
        {"the window framework and the modules take nothing from the application or the "
         "editors",
         {"platform/ui/", "modules/"},
         {"modules/api/"},
         {"app/", "editors/"}},
        {"the editor framework includes no single editor",
         {"editors/common/"},
         {},
         {std::begin(kEditors), std::end(kEditors)}},
        {"editors never include the application", {"editors/"}, {}, {"app/"}},
        {"the kernel never includes the object model or the files",
         {"core/kernel/"},
         {},
         {"core/model/", "core/files/"}},
        {"the object model never includes the files", {"core/model/"}, {}, {"core/files/"}},
    };
    add_exclusive(rules, "no editor includes another", std::begin(kEditors), std::end(kEditors));
    add_exclusive(rules, "no renderer includes another renderer's files", std::begin(kRenderers),
                  std::end(kRenderers));
    return rules;
}

} // namespace

const std::vector<IncludeRule>& include_rules()
{
    // Built on the first call only, so callers share one vector that lives until the program ends.
    static const std::vector<IncludeRule> rules = make_rules();
    return rules;
}

namespace {

// Whether text matches the glob pattern, where '*' stands for any run of
// characters within one folder name.
bool glob_match(std::string_view text, std::string_view pattern)
{
    if (pattern.empty())
        return text.empty();
    if (pattern[0] == '*') {
        for (std::size_t skip = 0;; ++skip) {
            if (glob_match(text.substr(skip), pattern.substr(1)))
                return true;
            if (skip == text.size() || text[skip] == '/')
                return false;
        }
    }
    // A literal character must match exactly, case included.
    return !text.empty() && text[0] == pattern[0] && glob_match(text.substr(1), pattern.substr(1));
}

// Whether the path (relative, with '/') matches the pattern: a pattern that
// ends with '/' names a folder and matches everything under it, any other
// pattern matches whole paths.
bool under(const std::string& path, const std::string& pattern)
{
    // A pattern without a trailing slash must match the whole path.
    if (pattern.empty() || pattern.back() != '/')
        return glob_match(path, pattern);
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (glob_match(std::string_view(path).substr(0, slash + 1), pattern))
            return true;
    return false;
}

bool under_any(const std::string& path, const std::vector<std::string>& patterns)
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [&path](const std::string& pattern) { return under(path, pattern); });
}

// Files with other extensions are neither read nor counted.
bool is_source(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".c" || ext == ".cc" || ext == ".cpp";
}

// The included file relative to the root: a quoted include names a file
// beside the includer when one is there (or when it climbs with ".."),
// else a file from the root.
std::string resolve(const fs::path& root, const fs::path& includerDir, const std::string& name)
{
    const fs::path beside = (includerDir / name).lexically_normal();
    std::error_code error;
    // "../../app/views/quad_view.h" from editors/spline/ climbs to app/views/quad_view.h.
    // "editors/detail/../common/pick.h" from render/tracer/ has no file beside it, so it is read
    // from the root and normalised to editors/common/pick.h.
    if (name.rfind("..", 0) == 0 || name.rfind("./", 0) == 0 || fs::exists(beside, error))
        return beside.lexically_relative(root).generic_string();
    return fs::path(name).lexically_normal().generic_string();
}

bool forbids(const IncludeRule& rule, bool angled, const std::string& target)
{
    for (const std::string& forbidden : rule.forbidden) {
        // Matches only angled includes whose name starts with 'Q', such as <QWidget> or
        // <QtGui/QPainter>; <vector> never matches.
        if (forbidden == "<Q") {
            if (angled && !target.empty() && target[0] == 'Q')
                return true;
        } else if (!angled && under(target, forbidden)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<IncludeViolation>
find_include_violations(const fs::path& root, const std::vector<IncludeRule>& rules, int* scanned)
{
    // The first non-space character must be '#', so a line that starts with // never matches;
    // spaces around '#' and before the name are allowed.
    static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    // The walk starts from base as well, so lexically_relative below yields paths such as
    // core/kernel/list.h, and resolve works from the same base.
    const fs::path base = fs::weakly_canonical(root);
    // Only the top folders the rules speak of are walked (not the build
    // trees beside them).
    std::vector<std::string> tops;
    // Each rule contributes the first folder of each of its from patterns; app and build are named
    // by none, so they are never walked.
    for (const IncludeRule& rule : rules)
        for (const std::string& from : rule.from)
            tops.push_back(from.substr(0, from.find('/')));
    std::sort(tops.begin(), tops.end());
    // Removing duplicates means each folder is walked once and no file is counted twice.
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    std::vector<fs::path> files;
    for (const std::string& top : tops) {
        std::error_code error;
        if (!fs::is_directory(base / top, error))
            continue;
        for (fs::recursive_directory_iterator it(base / top, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file(error) && is_source(it->path()))
                files.push_back(it->path());
    }
    // Sorting the files makes the violations come out in path order, then line order.
    std::sort(files.begin(), files.end());

    std::vector<IncludeViolation> violations;
    for (const fs::path& file : files) {
        const std::string relative = file.lexically_relative(base).generic_string();
        std::vector<const IncludeRule*> applying;
        for (const IncludeRule& rule : rules)
            if (under_any(relative, rule.from) && !under_any(relative, rule.except))
                applying.push_back(&rule);
        // A file that no rule covers is still counted in scanned, but it is never opened.
        if (applying.empty())
            continue;
        std::ifstream in(file);
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch match;
            if (!std::regex_search(text, match, include_line))
                continue;
            const bool angled = match[1] == "<";
            const std::string name = match[2];
            const std::string target = angled ? name : resolve(base, file.parent_path(), name);
            for (const IncludeRule* rule : applying) {
                if (!forbids(*rule, angled, target))
                    continue;
                // The include is recorded as written, with its brackets or quotes restored, not in
                // its resolved form.
                violations.push_back(
                    {relative, line, angled ? "<" + name + ">" : "\"" + name + "\"", rule->why});
            }
        }
    }
    // The count covers every source file walked, including those that no rule covered.
    if (scanned)
        *scanned = static_cast<int>(files.size());
    return violations;
}

// For example: core/kernel/list.h:4: includes "core/model/object.h" (the kernel never includes
// ...).
std::string describe(const IncludeViolation& violation)
{
    return violation.file + ":" + std::to_string(violation.line) + ": includes " +
           violation.include + " (" + violation.why + ")";
}
