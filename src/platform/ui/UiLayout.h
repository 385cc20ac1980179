#pragma once
// UiLayout: where interface elements are on screen.
//
// Resolve() answers for one object (walking up to its canvas). Build() walks every active, enabled root
// canvas once and lists its graphics in draw order, back to front, with what drawing and raycasts need:
// the rectangle in canvas units, the canvas-to-screen mapping (canvas scale and the Transforms' scale and
// rotation about each pivot), the opacity of the canvas groups above, and whether those groups let
// raycasts hit it. The renderer draws the list in order; the event system raycasts it from the end, so
// what is drawn on top is hit first. Build() reuses its arrays, so a steady frame allocates nothing.
//
// Canvas order: canvases drawn through a camera first, then overlay canvases (an overlay covers the
// scene and everything drawn with it); within each, by sortingOrder, then by hierarchy order (scene load
// order, then sibling order), later ones on top. Inside a canvas: parents before children, earlier
// siblings before later ones. A canvas below another canvas is laid out and drawn as part of the outer one.
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/graphics/model/Rect.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Runtime;
class Transform;

class UiLayout {
public:
    struct Placement {
        gfx::Rect rect;           // canvas units, canvas space (bottom-left of the canvas at 0, 0)
        glm::mat3 toScreen{1.0f}; // canvas space -> screen pixels
        const Canvas* canvas = nullptr;
        float scale = 1.0f; // canvas units -> pixels
    };

    struct Element {
        GameObject* gameObject = nullptr;
        Graphic* graphic = nullptr;
        const Canvas* canvas = nullptr;
        gfx::Rect rect;
        glm::mat3 toScreen{1.0f};
        float scale = 1.0f;
        float alpha = 1.0f;         // product of the canvas groups above
        bool blocksRaycasts = true; // every canvas group above lets raycasts hit
        int sortingOrder = 0;
        int depth = 0; // draw index over all canvases
    };

    // One object's rectangle and mapping; an object outside any canvas is laid out in the screen
    // rectangle at one unit per pixel.
    static Placement Resolve(const GameObject* go, glm::vec2 screenSize);
    // The rectangle an object is laid out in: its parent's (or, for a root canvas, the screen's).
    static gfx::Rect ParentRect(const GameObject* go, glm::vec2 screenSize);
    // The outermost canvas on or above the object, or null.
    static Canvas* RootCanvasOf(const GameObject* go);
    // Scale and rotation of a Transform about a pivot point, as a 2D mapping.
    static glm::mat3 LocalVisual(const Transform* t, glm::vec2 pivotPoint);
    // The 2D mapping as a model matrix for draw-list helpers.
    static glm::mat4 ToMatrix4(const glm::mat3& m);
    // Whether a screen point lies on the element: left and bottom edges in, right and top edges out.
    static bool Contains(const Element& e, glm::vec2 screenPoint);

    // `rt` orders canvases of different scenes; null treats them as one scene.
    void Build(const Runtime* rt, glm::vec2 screenSize);
    const std::vector<Element>& elements() const { return elements_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    void Visit(GameObject* go, const Placement& parent, float alpha, bool blocks, bool isRoot);
    void SortCanvases(const Runtime* rt);
    // What a component is to the walk, learnt once per dynamic type and then found by the address of
    // its type_info (a repeated type under another address only costs one more entry).
    enum class Kind : unsigned char { Other, Rect, Group, Graphic };
    Kind KindOf(const Component* c);

    std::vector<Element> elements_;
    std::vector<Canvas*> canvases_;
    std::vector<std::vector<int>> keys_;
    std::vector<int> orderScratch_;
    std::vector<Canvas*> sortedScratch_;
    std::vector<Graphic*> graphicsScratch_;
    std::vector<std::pair<const std::type_info*, Kind>> kinds_;
};

} // namespace engine
