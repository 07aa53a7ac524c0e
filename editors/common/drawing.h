// Wireframe drawing of objects into the panes' 8-bit buffers. Each kind of
// element sets its own bit plane of the pixel byte (drawing_schemes.h), so
// one kind can be erased, overlaid or recoloured without redrawing the
// others; the editor's colour lookup turns the bytes into colours.
//
// The drawing is plain code over the panes' canvases: the editor that owns
// it fills in the editor state it reads (pick mode, lists, current object,
// layout) and hands it the panes through WirePanes. No window is needed, so
// tests draw into canvases of their own.
#pragma once

#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "display/editor_colors.h"
#include "display/pane_canvas.h"
#include "editors/common/drawing_schemes.h"
#include "geometry/path/path_edit.h"

#include <cstdint>
#include <functional>
#include <vector>

// The panes drawing goes into: 0-3 the quad pane of that kind, 4 the single
// pane; null when it does not exist.
class WirePanes {
public:
    virtual ~WirePanes() = default;
    virtual CPaneCanvas* Pane(int index) = 0;
    // Marks the whole pane window for repainting.
    virtual void InvalidatePane(int index) = 0;
};

// Layouts: 0-3 the single pane of that kind, 4 the four panes.
constexpr int LAYOUT_QUAD_PANES = 4;

// The pane index of a pane kind (0-3) in a layout, or -1 when no pane of
// that kind is shown.
int pane_index_in_layout(int layout, int kind);

// Handle marker shapes.
constexpr int MARKER_FIRST_HANDLE = 0;
constexpr int MARKER_Y = 1;
constexpr int MARKER_SECOND_HANDLE = 2;

// Lamp glyph codes and object type bits of glyph objects.
constexpr uint16_t TYPE_GLYPH_MASK = 0x0f00;
constexpr uint16_t GLYPH_CAMERA = 0x0800;

class CWireDrawing {
public:
    CWireDrawing();

    // --- State read from the editor that owns the drawing ------------------
    WirePanes* panes = nullptr;
    const PaneViewSetup* view = nullptr; // the frame's view setup
    EditorColors* colors = nullptr;      // scheme priorities are written here
    std::function<void()> mapColors;     // the editor's MapColors
    std::function<void(bool)> restartSolidView;
    int layout = LAYOUT_QUAD_PANES;
    int perspMode = 0;   // nonzero: the perspective pane shows a solid view
    int solidViewOn = 0; // the solid view is being built
    int editorKind = 0;  // 1 Detail, 2 Spline, 3 Forms, 4 Stage
    int pickMode = 0;
    int gridOn = 1;
    double gridSize = 20.0;
    List* objects = nullptr;           // the edited object list
    List* pickedObjects = nullptr;     // picked objects, linked by pick node
    Object* currentObject = nullptr;   // the object of the element pick modes
    Object* pendingTreeRoot = nullptr; // drawn again on top in RedrawAllObjects
    PathEditArrays* path = nullptr;    // the work arrays of the edited path
    // Stage editor display state: bit 0 show camera, bit 1 show lamps.
    int stageDisplayFlags = 0;
    int stageGridSuppressed = 0;
    int showMemberAxes = 0;
    Object* chosenParent = nullptr;
    int cameraViewOn = 0;
    Object* cameraObject = nullptr;
    // Whether the object is some actor's object (Stage editor).
    std::function<bool(const Object*)> isActorObject;
    // The temporary object of Edit Axes, whose axes show in every editor.
    const Object* editedAxes = nullptr;
    // The Detail editor's deform tool: active flag and its point deformation.
    std::function<bool()> deformToolActive;
    std::function<void(Vector*)> deformPoint;
    // Run before and after every redraw of the whole scene while set: the
    // running transform tool takes its objects out of its overlay first and
    // draws the overlay again last, where it has the objects now.
    std::function<void()> beforeScene;
    std::function<void()> afterScene;
    // Set while the running transform tool moves points or knots: the
    // current object's picked points and edges and the edited path's picked
    // knots and segments are left out of the drawing, since the tool draws
    // them in the overlay plane itself.
    int picksLifted = 0;

    // --- Drawing state -------------------------------------------------------
    int drawScheme = 0;
    int paneMask = 15;
    int viewBits = 0;
    uint8_t overlayValue = 0;
    // How many times the whole scene was drawn: the editor compares it to
    // know whether a redraw it deferred to idle is still wanted.
    unsigned sceneRedraws = 0;

    // --- Plane and colour selection ---------------------------------------------
    void SetDrawScheme(int row);
    void SetPointColors(unsigned flags) { SelectSet(SET_POINTS, flags); }
    void SetEdgeColors(unsigned flags) { SelectSet(SET_EDGES, flags); }
    void SetLinkColors(unsigned flags) { SelectSet(SET_LINKS, flags); }
    void SetHandleColors(unsigned flags) { SelectSet(SET_HANDLES, flags); }
    void SetGlyphColors(unsigned flags) { SelectSet(SET_GLYPHS, flags); }
    void SelectSet(WireColorSet set, unsigned flags);
    // The shared drawing state of every pane buffer.
    void SetColor(uint8_t color, uint8_t mask);
    void SetRasterMode(uint8_t mode);
    void SetLinePattern(uint16_t pattern);

    // --- Pane-wide operations ------------------------------------------------
    void ClearViews(int paneBits, uint8_t bits);
    void ClearViewsDefault(int paneBits) { ClearViews(paneBits, PLANE_GRID); }
    void CommitOverlayRects();
    // KeepOverlayPlane copies the overlay plane of every pane as it is now;
    // RestoreOverlayRects puts that copy back over each pane's recorded
    // overlay rectangle and forgets the rectangle. So the running tool takes
    // its own drawing away and leaves the scene's overlay pixels (other
    // picked objects) where it crossed them.
    void KeepOverlayPlane();
    void RestoreOverlayRects();
    // Drops the copies: RestoreOverlayRects clears the plane until the next
    // KeepOverlayPlane.
    void ForgetOverlayPlane();
    void EraseDirtyRects();
    void EraseDirtyAndDraggedEdges();
    void FlushWireViews();
    void PromoteHighlights();
    void MarkDrawnPixelsAsGrid();
    void DrawGrid();
    void ClearPerspView();

    // --- Primitives ---------------------------------------------------------------
    void DrawPoint3D(CachePoint* point);
    void DrawMarker3D(CachePoint* point, int kind);
    // solidMask -1: the current pattern; else bit n solid in the pane of kind
    // n, dashed where clear.
    void DrawLine3D(CachePoint* from, CachePoint* to, int solidMask);

    // --- Elements ----------------------------------------------------------------
    void DrawObjectPoint(Object* object, int i);
    void ErasePoint(Object* object, int i);
    void DrawObjectEdge(Object* object, int i);
    void EraseObjectEdge(Object* object, int i);
    void DrawObjectFace(Object* object, int i);
    int DrawObjectPoints(Object* object);
    int DrawObjectEdges(Object* object, int quickOnly);
    void EraseObjectPoints(Object* object);
    void EraseObjectEdges(Object* object, int quickOnly);
    // The current object's picked edges and points, each in the colours of
    // its state; DrawSelection draws them in the pick overlay only.
    void DrawPickedElements(const uint16_t* edges, int edgeCount, const uint16_t* points,
                            int pointCount);
    void DrawSelection(const uint16_t* edges, int edgeCount, const uint16_t* points,
                       int pointCount);
    void DrawAxisLinks(Object* object);
    void DrawAxisLinksColored(Object* object);
    void EraseAxisLinks(Object* object);
    void DrawAxes(Object* object);
    void DrawHandle(CachePoint* from, CachePoint* end, CachePoint* farPoint, int kind);
    void DrawBoundingBox(Object* object);
    void DrawDeformedBox(Object* object);
    void DrawPathSegment(const Knot* knot, const Knot* next);
    void DrawObjectPath(Object* object);
    // Knot i of the work arrays: its handles (not for spline knots) and the
    // knot; the segment that leaves it; both.
    void DrawKnot(int i);
    void DrawKnotSegment(int i);
    void DrawPathKnot(int i);
    void DrawPathKnots();
    void DrawEditedPath();
    void ErasePathKnots();
    void DrawPickedKnots();
    void UpdatePickedKnotCache();

    // --- Glyphs and circles --------------------------------------------------------
    void DrawGlyph(Object* object);
    void DrawLampGlyph(Object* object, uint16_t code);
    void DrawCircle(Object* object, double radius);

    // --- Objects --------------------------------------------------------------
    int DrawObject(Object* object, int full);
    void DrawObjectTree(Object* object, unsigned stateBits);
    void DrawObjectList(List* list, unsigned stateBits);
    void DrawObjectsWithFlags(unsigned mask);
    void EraseObjectGlyph(Object* object);
    void EraseGlyphsWithFlags(unsigned mask);
    void RedrawScene(int withGrid, int restart);
    void RedrawAllObjects();
    void DrawCurrentObjectGroup();
    void DrawObjectOverlay(Object* object);
    void DrawPickedOverlay();
    void DrawGroupOverlay();
    void DrawPickedKnotsOverlay();
    void ClearPickedOverlay();
    void ClearGroupOverlay();
    void ClearKnotsOverlay();
    void DrawPerspPreview();
    void DrawPerspBox(Object* object);
    void DrawQuickEdges(Object* object);

    // The radius the circle table was last built for.
    double CircleRadius() const { return circleRadius_; }

    // The pane index of a pane kind in the current layout, or -1.
    int PaneIndexOfKind(int kind) const;
    // The canvas of a pane kind when drawing may touch it: its kind bit is
    // in bits and the perspective pane is not taken by the solid view.
    CPaneCanvas* DrawablePane(int kind, int bits) const;
    // The canvas of a pane kind for the pane-wide operations.
    CPaneCanvas* WidePane(int kind) const;

private:
    void DrawScene(int withGrid, int restart);
    void DrawObjectBody(Object* object, int full);
    void DrawOverlayBody(Object* object);
    void DrawKnotHandles(int i);
    bool KnotExists(int i) const;
    void DrawLinkLine(Object* a, Object* b, CachePoint* from, CachePoint* to);
    void ClearOverlayFlag(Object* object, bool recurse);
    void ErasePlaneInPanes(uint8_t mask);
    double ViewScale() const;
    Object* TopAncestor(Object* object) const;

    // Set while the perspective preview draws into a pane the solid view owns.
    bool previewing_ = false;
    // The circle table: twelve (cos, sin) x radius pairs at k x 7.5 degrees.
    double circleRadius_ = -1.0;
    double circle_[12][2] = {};
};

// Element view bits of a flag word or mark byte.
inline int element_view_mask(unsigned flags)
{
    return int(flags & 0x0f);
}
