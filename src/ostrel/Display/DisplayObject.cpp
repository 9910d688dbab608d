// A display object's life, its place in the tree and the transform pass.
#include "ostrel/Display/DisplayObject.h"

#include <algorithm>

#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Display/Button.h"
#include "ostrel/Display/DynamicText.h"
#include "ostrel/Display/ObjectList.h"
#include "ostrel/Display/Shape.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Script/VM.h"

namespace ostrel {
namespace {

// Builds display objects, keeps their depths and parent links, and carries matrices, colours and
// bounds through the tree. The constructor enters an object in its content's list; unload() marks
// it there, release() drops its script wrapper and destroy() frees it. In a transform pass
// update_world() takes dirty flags and world values from the parent, set_area() turns local
// corners into hit area and bounds, and merge_bounds_into_parent() passes the bounds up. A parent
// must therefore bring its world values up to date before its children do, and keep its flags
// until they are done.
Rectangle enclose(const Rectangle& a, const Rectangle& b) {
    return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax), std::max(a.ymax, b.ymax)};
}

Rectangle point_at(Position p) {
    return {p.x, p.y, p.x, p.y};
}

Position operator-(Position a, Position b) {
    return {a.x - b.x, a.y - b.y};
}

}  // namespace

DisplayObject::DisplayObject(const Origin& origin)
    : m_resource(origin.resource),
      m_context(&origin.content->context()),
      m_content(origin.content),
      m_parent(origin.parent),
      m_identity(++m_context->m_last_identity),
      m_nesting(origin.parent != nullptr ? origin.parent->m_nesting + 1 : 0),
      m_depth(origin.depth),
      m_character(origin.character),
      m_placement_id(origin.placement_id) {
    // The derived part is not built yet, so add() must not call type() or another pure virtual on
    // the object.
    m_content->get_object_list().add(*this);
    vm().spend(sizeof(DisplayObject));
}

DisplayObject::~DisplayObject() {
    // A script that ran after release() may have asked for a new wrapper.
    DisplayObject::release();
}

VM& DisplayObject::vm() const {
    return m_context->vm();
}

const abstract::Alloc& DisplayObject::alloc() const {
    return *m_context;
}

void DisplayObject::mark_texts() const {
    for (const Symbol* name : {m_name, m_definition_name}) {
        if (name != nullptr) {
            name->mark_in_use();
        }
    }
    mark_text(m_script_object);
}

void DisplayObject::unload() {
    // A second call finds the flag set and does nothing, so the object counts as one unload and
    // m_unloaded_at keeps its first value.
    if (!std::exchange(m_removed, true)) {
        m_unloaded_at = vm().note_unload();
        m_content->get_object_list().mark_removed(*this);
    }
}

void DisplayObject::release() {
    if (Base* wrapper = m_script_object.base()) {
        wrapper->finalise();
        // Clearing the reference keeps a second release() from finalising the same wrapper again.
        m_script_object = Any();
    }
}

void DisplayObject::destroy() {
    // The object frees its own memory here, so nothing may touch it after this call.
    dispose(alloc(), this);
}

DisplayObject& DisplayObject::root() {
    if (DisplayObject* cached = m_root.get()) {
        return *cached;
    }
    // Reads the parent without a null test, which the loop below makes first. The lock holds only
    // on a sprite whose movie differs from its parent's; otherwise the climb goes on.
    const auto is_locked_root = [](const DisplayObject& object) {
        return object.m_lockroot && object.type() == TYPE_SPRITE && object.m_parent->resource() != object.resource();
    };
    DisplayObject* top = this;
    while (top->m_parent != nullptr && !is_locked_root(*top)) {
        top = top->m_parent;
    }
    m_root = top;
    return *top;
}

void DisplayObject::set_lockroot(bool lockroot) {
    m_lockroot = lockroot;
    m_root = nullptr;
}

void DisplayObject::swap_depths(si32 depth) {
    if (depth == m_depth || m_parent == nullptr || m_parent->type() != TYPE_SPRITE) {
        return;
    }
    DisplayList& siblings = *m_parent->children();
    if (!siblings.contains(*this) || !siblings.has_depth(depth)) {
        return;
    }
    // Looked up before the exchange, because afterwards that depth holds this object.
    DisplayObject* other = siblings.get_object(depth);
    siblings.swap_depths(m_depth, depth);
    if (other != nullptr) {
        swap_depths_with(*other);
    } else {
        m_depth = depth;
        // Moved from depth 3 to an empty 7, the object ends with depth 7 and no placement id, so a
        // rebuild cannot match it to a placement.
        m_placement_id = kNoPlacement;
    }
}

void DisplayObject::swap_depths_with(DisplayObject& other) {
    std::swap(m_depth, other.m_depth);
    std::swap(m_placement_id, other.m_placement_id);
    detach_from_timeline();
    other.detach_from_timeline();
}

void DisplayObject::remove_movie_clip() {
    // Timeline depths are negative, so an object at -1 stays. One that swap_depths() has lifted to
    // 0 or above can be removed.
    if (m_depth >= 0 && m_parent != nullptr) {
        m_parent->children()->remove_object(*this);
    }
}

void DisplayObject::rename(const Symbol* name) {
    if (m_parent != nullptr && m_parent->type() == TYPE_SPRITE) {
        m_parent->children()->rename_object(*this, name);
    }
}

bool DisplayObject::hit_test(flt x, flt y) const {
    const auto& [origin, first, second] = m_hit_area;
    const flt determinant = first.x * second.y - first.y * second.x;
    if (!m_content->is_hit_test_enabled() || determinant == 0) {
        return false;
    }
    const Position p = Position{x, y} - origin;
    const flt u = (p.x * second.y - p.y * second.x) / determinant;
    const flt v = (-p.x * first.y + p.y * first.x) / determinant;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

// Keeps its own copy of z, so the destructor takes back exactly what was added even if the
// object's z changes in between.
DisplayObject::ZScope::ZScope(const DisplayObject& object, abstract::Renderer& renderer)
    : m_renderer(object.m_has_z ? &renderer : nullptr), m_z(object.m_z) {
    if (m_renderer != nullptr) {
        m_renderer->offset_z(m_z);
    }
}

DisplayObject::ZScope::~ZScope() {
    if (m_renderer != nullptr) {
        m_renderer->offset_z(-m_z);
    }
}

// A change in an ancestor reaches this object through the parent's flags, so clearing those early
// would leave stale world values below.
bool DisplayObject::update_world(const Matrix* inner) {
    // The flags stay set until the children have seen them.
    if (m_parent != nullptr) {
        m_matrix_dirty |= m_parent->m_matrix_dirty;
        m_color_dirty |= m_parent->m_color_dirty;
    }
    if (m_color_dirty) {
        m_world_color = m_parent != nullptr ? m_parent->m_world_color * m_color : m_color;
    }
    if (m_matrix_dirty) {
        // A point goes through `inner` first, then the object's matrix, then the parent's world
        // matrix.
        const Matrix local = inner != nullptr ? m_matrix * *inner : m_matrix;
        m_world_matrix = m_parent != nullptr ? m_parent->m_world_matrix * local : local;
    }
    return m_matrix_dirty && m_content->is_hit_test_enabled();
}

void DisplayObject::set_area(const Rectangle& rectangle) {
    const auto [left, top, right, bottom] = rectangle;
    // The corners run round the rectangle, so that corners 1 and 3 are the neighbours of corner 0,
    // as the other overload expects.
    set_area(Quad{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}});
}

// Uses the world matrix, so update_world() must come first. The hit area needs three corners, but
// the bounds take all four, since a rotated shape may reach furthest at the opposite one.
void DisplayObject::set_area(const Quad& quad) {
    const auto to_world = [this](const Vertex& corner) { return m_world_matrix.apply({corner.x, corner.y}); };
    const Position origin = to_world(quad[0]);
    const Position first = to_world(quad[1]);
    const Position opposite = to_world(quad[2]);
    const Position second = to_world(quad[3]);
    m_hit_area = {origin, first - origin, second - origin};
    m_bounds = enclose(enclose(point_at(origin), point_at(first)), enclose(point_at(opposite), point_at(second)));
}

void DisplayObject::merge_bounds_into_parent() const {
    // Bounds gather upwards under sprites alone; a button's bounds are not widened here.
    if (m_parent == nullptr || !m_content->is_hit_test_enabled() || m_parent->type() != TYPE_SPRITE) {
        return;
    }
    Rectangle& bounds = m_parent->m_bounds;
    const bool cleared = bounds == point_at({bounds.xmin, bounds.xmin});
    bounds = cleared ? m_bounds : enclose(bounds, m_bounds);
}

// Belongs at the end of the pass, after the children have read the flags in update_world().
void DisplayObject::clear_dirty_flags() {
    m_matrix_dirty = false;
    m_color_dirty = false;
}

bool DisplayObject::may_create_child() const {
    // Asks about the child's level, one below this object's own.
    return !m_removed && m_content->get_object_list().admits(m_nesting + 1);
}

DisplayObject* DisplayObject::create_child(ui32 character, si32 placement_id, ui16 slot) {
    if (!may_create_child()) {
        return nullptr;
    }
    // The child shares this object's content and movie. Its depth is negative, as a timeline
    // slot's is, and the caller still has to put it in a display list.
    const Origin origin{m_content, resource(), this, character, placement_id, slot - kDepthOffset};
    switch (m_resource->get_definition_kind(character)) {
    case ChunkId::DefineShape:
        return create<Shape>(alloc(), origin, *m_resource->get_shape_definition(character));
    case ChunkId::DefineStaticText:
        return create<StaticText>(alloc(), origin, *m_resource->get_static_text_definition(character));
    case ChunkId::DefineDynamicText:
        return create<DynamicText>(alloc(), origin, *m_resource->get_dynamic_text_definition(character));
    case ChunkId::DefineButton:
        return create<Button>(alloc(), origin, *m_resource->get_button_definition(character));
    case ChunkId::DefineSprite:
        return create<Sprite>(alloc(), origin, m_resource->get_sprite_definition(character));
    default:
        return nullptr;
    }
}

void DisplayObject::apply_placement(DisplayObject& child, const Placement& placement, const Resource& resource) {
    if (!child.m_timeline_controlled) {
        return;
    }
    // An absent index leaves that part as it was, so a placement that carries only a matrix keeps
    // the colours set earlier.
    if (placement.multipliers != kNoIndex) {
        child.m_color.multipliers = resource.get_color(placement.multipliers);
        child.m_color_dirty = true;
    }
    if (placement.offsets != kNoIndex) {
        child.m_color.offsets = resource.get_color(placement.offsets);
        child.m_color_dirty = true;
    }
    if (placement.matrix != kNoIndex) {
        child.m_matrix = resource.load_matrix(placement.matrix);
        child.m_matrix_dirty = true;
    }
}

void DisplayObject::inherit_transforms(DisplayObject& child, const DisplayObject& replaced) {
    child.m_matrix = replaced.m_matrix;
    child.m_color = replaced.m_color;
    // The new child has no world values of its own yet, so both must be worked out in the next
    // pass.
    child.m_matrix_dirty = true;
    child.m_color_dirty = true;
}

void DisplayObject::set_up_child(DisplayObject& child, const Symbol* name, si32 clip_depth, BlendMode mode) {
    const bool has_children = child.children() != nullptr;
    child.m_clip_depth = clip_depth;
    // Shapes and static texts lose the name given to them, so they cannot be found by it.
    child.m_name = has_children || child.type() == TYPE_DYNAMIC_TEXT ? name : nullptr;
    child.m_blend_mode = has_children ? mode : BlendMode::Unset;
}

}  // namespace ostrel
