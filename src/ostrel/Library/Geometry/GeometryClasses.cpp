// The script classes Matrix, Point and Rectangle.
#include <cmath>
#include <functional>

#include "ostrel/Context.h"
#include "ostrel/Library/Geometry/ValueObjects.h"
#include "ostrel/Library/Library.h"

namespace ostrel::library {
namespace {

using as20::Area;
using as20::Matrix;
using as20::Point;
using as20::Rectangle;
using Affine = ostrel::Matrix;

// Serves two tests with different scales: invert() compares a determinant with it, and distance()
// a squared length. Both values go with the square of a size, so a change here moves the two
// limits together.
constexpr flt kEpsilon = std::numeric_limits<flt>::epsilon();

Any new_point(VM& vm, flt x, flt y) {
    return vm.make<Point>(Position{x, y});
}

// Field may be a data member or a member function without arguments, since std::invoke takes both.
// That is how the Rectangle table can pass &Area::right, which is computed, through the same
// getter as &Area::x, which is stored.
template <class T, auto Field>
Any get_field(T& self, Call& /*call*/) {
    return std::invoke(Field, self.value);
}

// Needs a pointer to a data member, unlike get_field(), because it assigns through .*Field. Script
// arguments count from 1.
template <class T, auto Field>
Any set_field(T& self, Call& call) {
    self.value.*Field = call.real(1);
    return Any::undefined();
}

template <class T, auto Field, BindingName GetterName, BindingName SetterName>
constexpr Member field(const char* name) {
    return accessor(name, bind_self<get_field<T, Field>, GetterName>, bind_self<set_field<T, Field>, SetterName>);
}

// The new object gets its own fields from self.value, so later changes to either one do not reach
// the other.
template <class T>
Any clone(T& self, Call& call) {
    return call.vm().make<T>(self.value);
}

// Works for a T whose value has x and y, here Point and Rectangle. A rectangle keeps its width and
// height, so its right and bottom edges move along with the corner.
template <class T>
Any move_by(T& self, flt dx, flt dy) {
    self.value.x += dx;
    self.value.y += dy;
    return Any::undefined();
}

template <class T>
Any offset(T& self, Call& call) {
    return move_by(self, call.real(1), call.real(2));
}

// Matrix.

Any assign(Matrix& matrix, const Affine& value) {
    matrix.value = value;
    return Any::undefined();
}

/// Turns against the sense of a display object's rotation.
Affine box(flt scale_x, flt scale_y, flt angle, flt tx, flt ty) {
    const flt sine = std::sin(angle);
    const flt cosine = std::cos(angle);
    return {scale_x * cosine, -scale_y * sine, scale_x * sine, scale_y * cosine, tx, ty};
}

// The argument is the left factor and the present value the right one, as in scale(). Matrix
// products depend on order, so swapping the two changes the result as soon as, say, a translation
// meets a scale. The product is formed before assign() writes, so a matrix can be passed to
// itself.
Any concat(Matrix& matrix, const Matrix& next) {
    return assign(matrix, next.value * matrix.value);
}

Any create_box(Matrix& matrix, Call& call) {
    return assign(matrix, box(call.real(1), call.real(2), call.real(3), call.real(4), call.real(5)));
}

Any create_gradient_box(Matrix& matrix, Call& call) {
    constexpr int kNoticeLine = 104;
    report_no_implement(
        "void ostrel::as20::Matrix::create_gradient_box(ostrel::flt, ostrel::flt, ostrel::flt, ostrel::flt, "
        "ostrel::flt)",
        "../../src/ostrel_as20_flash_geom", kNoticeLine);
    call.vm().spend(VM::kReportWork);
    matrix.value.tx = (call.real(1) + call.real(4)) / 2;
    matrix.value.ty = (call.real(2) + call.real(5)) / 2;
    return Any::undefined();
}

Any transform_point(Matrix& matrix, const Point& point) {
    return matrix.vm().make<Point>(matrix.value.apply(point.value));
}

// Leaves out tx and ty, so it suits a difference between two points rather than a place. With a =
// 2, d = 3, b = c = 0 and any translation, (1, 1) becomes (2, 3).
Any delta_transform_point(Matrix& matrix, const Point& point) {
    const Affine& m = matrix.value;
    const auto [x, y] = point.value;
    return new_point(matrix.vm(), m.a * x + m.c * y, m.b * x + m.d * y);
}

// The empty braces take the defaults of Affine. A script's Matrix made without arguments differs
// from that: its factory fills every field with 0.
Any identity(Matrix& matrix, Call& /*call*/) {
    return assign(matrix, {});
}

Any invert(Matrix& matrix, Call& /*call*/) {
    // These are copies, so the old translation is still at hand while the inverse is put together.
    const auto [a, b, c, d, tx, ty] = matrix.value;
    const flt determinant = a * d - b * c;
    // A matrix this close to singular has no usable inverse. The result is then a matrix that maps
    // everything to the one point (-tx, -ty), and no division by a vanishing determinant takes
    // place. The determinant goes with the square of the scale, so very small scales end up here
    // as well.
    if (std::abs(determinant) < kEpsilon) {
        return assign(matrix, {0, 0, 0, 0, -tx, -ty});
    }
    Affine inverse{d / determinant, -b / determinant, -c / determinant, a / determinant};
    // The translation has to be undone in the inverted axes, so this needs inverse.a to inverse.d
    // from the line before. For a = 2, d = 4, tx = 6, ty = 8 and b = c = 0 the determinant is 8,
    // the inverse has a = 0.5 and d = 0.25, and the translation becomes (-3, -2).
    inverse.tx = -(inverse.a * tx + inverse.c * ty);
    inverse.ty = -(inverse.b * tx + inverse.d * ty);
    return assign(matrix, inverse);
}

/// Replaces the whole matrix, as translate() replaces the translation; movies rely on both.
Any rotate(Matrix& matrix, Call& call) {
    return assign(matrix, box(1, 1, call.real(1), 0, 0));
}

// Keeps a, b, c and d, whereas rotate() also resets the translation to 0. A script that wants both
// must therefore call rotate() first.
Any translate(Matrix& matrix, Call& call) {
    matrix.value.tx = call.real(1);
    matrix.value.ty = call.real(2);
    return Any::undefined();
}

// Unlike rotate() and translate(), this builds on the present value: calling it twice with 2
// scales by 4. The scaling matrix is the left factor, the same as passing it to concat().
Any scale(Matrix& matrix, Call& call) {
    return assign(matrix, Affine{.a = call.real(1), .d = call.real(2)} * matrix.value);
}

// %g prints at most six significant digits, so the text is for reading and cannot restore the
// exact fields.
Any matrix_to_string(Matrix& matrix, Call& /*call*/) {
    const auto [a, b, c, d, tx, ty] = matrix.value;
    return matrix.context().format_symbol("(a=%g, b=%g, c=%g, d=%g, tx=%g, ty=%g)", a, b, c, d, tx, ty);
}

// The string given to each entry is the name that scripts use. bind_self entries read plain
// arguments from the call, while bind_pair entries run their body only if argument 1 is an object
// of the class the body asks for.
constexpr Member kMatrixMembers[] = {
    field<Matrix, &Affine::a, "Matrix_get_a", "Matrix_set_a">("a"),
    field<Matrix, &Affine::b, "Matrix_get_b", "Matrix_set_b">("b"),
    field<Matrix, &Affine::c, "Matrix_get_c", "Matrix_set_c">("c"),
    field<Matrix, &Affine::d, "Matrix_get_d", "Matrix_set_d">("d"),
    field<Matrix, &Affine::tx, "Matrix_get_tx", "Matrix_set_tx">("tx"),
    field<Matrix, &Affine::ty, "Matrix_get_ty", "Matrix_set_ty">("ty"),
    method("clone", bind_self<clone<Matrix>, "Matrix_clone">),
    method("concat", bind_pair<concat, "Matrix_concat">),
    method("createBox", bind_self<create_box, "Matrix_create_box">),
    method("createGradientBox", bind_self<create_gradient_box, "Matrix_create_gradient_box">),
    method("deltaTransformPoint", bind_pair<delta_transform_point, "Matrix_delta_transform_point">),
    method("identity", bind_self<identity, "Matrix_identity">),
    method("invert", bind_self<invert, "Matrix_invert">),
    method("rotate", bind_self<rotate, "Matrix_rotate">),
    method("scale", bind_self<scale, "Matrix_scale">),
    method("toString", bind_self<matrix_to_string, "Matrix_to_string">),
    method("transformPoint", bind_pair<transform_point, "Matrix_transform_point">),
    method("translate", bind_self<translate, "Matrix_translate">),
};

// Point.

flt squared_length(Position p) {
    return p.x * p.x + p.y * p.y;
}

Any get_length(Point& point, Call& /*call*/) {
    return std::sqrt(squared_length(point.value));
}

Any add(Point& point, const Point& other) {
    return new_point(point.vm(), point.value.x + other.value.x, point.value.y + other.value.y);
}

Any subtract(Point& point, const Point& other) {
    return new_point(point.vm(), point.value.x - other.value.x, point.value.y - other.value.y);
}

// Compares exactly, without kEpsilon, so points that differ by a rounding error are unequal, and a
// point with a NaN coordinate does not even equal itself.
Any point_equals(Point& point, const Point& other) {
    return point.value.x == other.value.x && point.value.y == other.value.y;
}

// Changes the point in place and keeps its direction. For (3, 4) and a wanted length of 10 the
// factor is 10 / 5 = 2, which gives (6, 8).
Any normalize(Point& point, Call& call) {
    const flt factor = call.real(1) / std::sqrt(squared_length(point.value));
    point.value = {point.value.x * factor, point.value.y * factor};
    return Any::undefined();
}

Any point_to_string(Point& point, Call& /*call*/) {
    return point.context().format_symbol("(x = %g, y = %g)", point.value.x, point.value.y);
}

// Takes the starting point only to fit the signature that between_points() calls. The limit
// applies to the squared length, so points that nearly coincide are reported as exactly 0 apart.
Any distance(Position /*from*/, Position step, Call& /*call*/) {
    return squared_length(step) > kEpsilon ? std::sqrt(squared_length(step)) : 0.0F;
}

// A share of 0 gives argument 1 and a share of 1 gives argument 2. From (0, 0) to (10, 20), a
// share of 0.25 gives (2.5, 5). The share is not clamped, so 2 goes as far again beyond argument
// 2.
Any interpolate(Position from, Position step, Call& call) {
    const flt share = call.real(3);
    return new_point(call.vm(), from.x + step.x * share, from.y + step.y * share);
}

/// Gives the body argument 1 and the step from it to argument 2.
template <auto Body>
Any between_points(Call& call) {
    const Ptr<Point> from = call.object<Point>(1, "arg1");
    // Argument 2 is fetched only once argument 1 has proved to be a Point, so a call with two bad
    // arguments stops at the first. The single test of `to` below then covers both.
    const Ptr<Point> to = from ? call.object<Point>(2, "arg2") : nullptr;
    if (!to) {
        return call.no_result();
    }
    return Body(from->value, {to->value.x - from->value.x, to->value.y - from->value.y}, call);
}

// Argument 1 is the length and argument 2 the angle in radians: 2 and pi/2 give (0, 2), up to
// rounding.
Any polar(Call& call) {
    return new_point(call.vm(), call.real(1) * std::cos(call.real(2)), call.real(1) * std::sin(call.real(2)));
}

constexpr Member kPointMembers[] = {
    field<Point, &Position::x, "Point_get_x", "Point_set_x">("x"),
    field<Point, &Position::y, "Point_get_y", "Point_set_y">("y"),
    read_only("length", bind_self<get_length, "Point_get_length">),
    method("add", bind_pair<add, "Point_add">),
    method("clone", bind_self<clone<Point>, "Point_clone">),
    method("equals", bind_pair<point_equals, "Point_equals">),
    method("normalize", bind_self<normalize, "Point_normalize">),
    method("offset", bind_self<offset<Point>, "Point_offset">),
    method("subtract", bind_pair<subtract, "Point_subtract">),
    method("toString", bind_self<point_to_string, "Point_to_string">),
};

// These go in as statics, so scripts call them on the class Point itself. They have no self, hence
// bind rather than bind_self.
constexpr Member kPointStatics[] = {
    method("distance", bind<between_points<distance>, "Point_distance">),
    method("interpolate", bind<between_points<interpolate>, "Point_interpolate">),
    method("polar", bind<polar>),
};

// Rectangle.

template <auto X, auto Y>
Any get_point(Rectangle& rectangle, Call& call) {
    return new_point(call.vm(), std::invoke(X, rectangle.value), std::invoke(Y, rectangle.value));
}

/// The right and the bottom edge lie outside.
bool holds(const Area& area, flt x, flt y) {
    // Because of the strict upper bounds, a rectangle whose width or height is zero or negative
    // holds no point, not even its own corner.
    return x >= area.x && x < area.right() && y >= area.y && y < area.bottom();
}

/// Touching counts.
bool meet(const Area& a, const Area& b) {
    // Each half asks whether one area starts beyond both edges of b, or b lies wholly beyond the
    // right edge of a, so the order of b's edges does not matter. For a from 0 to 10, a b from 10
    // to 20 is not apart, since 10 > 10 fails, but a b from 11 to 20 is.
    const bool apart_in_x = (a.x > b.x && a.x > b.right()) || (b.x > a.right() && b.right() > a.right());
    const bool apart_in_y = (a.y > b.y && a.y > b.bottom()) || (b.y > a.bottom() && b.bottom() > a.bottom());
    return !apart_in_x && !apart_in_y;
}

// Turns edges back into a corner and a size. Nothing is clamped, so a right edge left of the left
// one would give a negative width; intersection() rules out separated areas with meet() first.
Any from_edges(VM& vm, flt left, flt top, flt right, flt bottom) {
    return vm.make<Rectangle>(Area{left, top, right - left, bottom - top});
}

Any contains(Rectangle& rectangle, Call& call) {
    return holds(rectangle.value, call.real(1), call.real(2));
}

Any contains_point(Rectangle& rectangle, const Point& point) {
    return holds(rectangle.value, point.value.x, point.value.y);
}

Any contains_rectangle(Rectangle& rectangle, const Rectangle& other) {
    const Area& inner = other.value;
    return holds(rectangle.value, inner.x, inner.y) && holds(rectangle.value, inner.right(), inner.bottom());
}

Any rectangle_equals(Rectangle& rectangle, const Rectangle& other) {
    return rectangle.value == other.value;
}

// Moves all four edges, so the centre stays: (10, 10, 20, 20) grown by 5 and 5 becomes (5, 5, 30,
// 30). Negative amounts shrink the rectangle, and the size may drop below zero.
Any grow(Rectangle& rectangle, flt dx, flt dy) {
    rectangle.value.width += 2 * dx;
    rectangle.value.height += 2 * dy;
    return move_by(rectangle, -dx, -dy);
}

Any inflate(Rectangle& rectangle, Call& call) {
    return grow(rectangle, call.real(1), call.real(2));
}

Any inflate_point(Rectangle& rectangle, const Point& point) {
    return grow(rectangle, point.value.x, point.value.y);
}

Any intersects(Rectangle& rectangle, const Rectangle& other) {
    return meet(rectangle.value, other.value);
}

// Answers with a new rectangle in either case, all zeros if the two are apart. Areas that merely
// touch count as meeting, so x from 0 to 10 and x from 10 to 20 give a width of 0 at x = 10
// instead of the all-zero one.
Any intersection(Rectangle& rectangle, const Rectangle& other) {
    const Area& a = rectangle.value;
    const Area& b = other.value;
    if (!meet(a, b)) {
        return rectangle.vm().make<Rectangle>(Area{});
    }
    return from_edges(rectangle.vm(), std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.right(), b.right()),
                      std::min(a.bottom(), b.bottom()));
}

// Empty rectangles are not left out: (10, 10, 5, 5) with an all-zero rectangle gives (0, 0, 15,
// 15).
Any unite(Rectangle& rectangle, const Rectangle& other) {
    const Area& a = rectangle.value;
    const Area& b = other.value;
    return from_edges(rectangle.vm(), std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.right(), b.right()),
                      std::max(a.bottom(), b.bottom()));
}

Any is_empty(Rectangle& rectangle, Call& /*call*/) {
    return rectangle.value.width <= 0 && rectangle.value.height <= 0;
}

Any offset_point(Rectangle& rectangle, const Point& point) {
    return move_by(rectangle, point.value.x, point.value.y);
}

// Resets the corner to (0, 0) along with the size.
Any set_empty(Rectangle& rectangle, Call& /*call*/) {
    rectangle.value = {};
    return Any::undefined();
}

Any rectangle_to_string(Rectangle& rectangle, Call& /*call*/) {
    const auto [x, y, width, height] = rectangle.value;
    return rectangle.context().format_symbol("( x = %g, y = %g, w = %g, h = %g )", x, y, width, height);
}

// The edges, corners and size are worked out from x, y, width and height on each read and have no
// setters. A script moves or resizes a rectangle through those four fields or the methods.
constexpr Member kRectangleMembers[] = {
    field<Rectangle, &Area::x, "Rectangle_get_x", "Rectangle_set_x">("x"),
    field<Rectangle, &Area::y, "Rectangle_get_y", "Rectangle_set_y">("y"),
    field<Rectangle, &Area::width, "Rectangle_get_width", "Rectangle_set_width">("width"),
    field<Rectangle, &Area::height, "Rectangle_get_height", "Rectangle_set_height">("height"),
    read_only("left", bind_self<get_field<Rectangle, &Area::x>, "Rectangle_get_left">),
    read_only("top", bind_self<get_field<Rectangle, &Area::y>, "Rectangle_get_top">),
    read_only("right", bind_self<get_field<Rectangle, &Area::right>, "Rectangle_get_right">),
    read_only("bottom", bind_self<get_field<Rectangle, &Area::bottom>, "Rectangle_get_bottom">),
    read_only("topLeft", bind_self<get_point<&Area::x, &Area::y>, "Rectangle_get_top_left">),
    read_only("bottomRight", bind_self<get_point<&Area::right, &Area::bottom>, "Rectangle_get_bottom_right">),
    read_only("size", bind_self<get_point<&Area::width, &Area::height>, "Rectangle_get_size">),
    method("clone", bind_self<clone<Rectangle>, "Rectangle_clone">),
    method("contains", bind_self<contains, "Rectangle_contains">),
    method("containsPoint", bind_pair<contains_point, "Rectangle_contains_point">),
    method("containsRectangle", bind_pair<contains_rectangle, "Rectangle_contains_rectangle">),
    method("equals", bind_pair<rectangle_equals, "Rectangle_equals">),
    method("inflate", bind_self<inflate, "Rectangle_inflate">),
    method("inflatePoint", bind_pair<inflate_point, "Rectangle_inflate_point">),
    method("intercetion", bind_pair<intersection, "Rectangle_intersection">),  // Movies spell it so.
    method("intersects", bind_pair<intersects, "Rectangle_intersects">),
    method("isEmpty", bind_self<is_empty, "Rectangle_is_empty">),
    method("offset", bind_self<offset<Rectangle>, "Rectangle_offset">),
    method("offsetPoint", bind_pair<offset_point, "Rectangle_offset_point">),
    method("setEmpty", bind_self<set_empty, "Rectangle_set_empty">),
    method("toString", bind_self<rectangle_to_string, "Rectangle_to_string">),
    method("union", bind_pair<unite, "Rectangle_union">),
};

}  // namespace

// Each class gets its factory from its own construct(), which fills the fields from the script's
// arguments in declaration order. Point alone passes a second table, for its statics.
void install_geometry(Object& geom) {
    define_value_class<Matrix>(geom, "Matrix", kMatrixMembers);
    define_value_class<Point>(geom, "Point", kPointMembers, kPointStatics);
    define_value_class<Rectangle>(geom, "Rectangle", kRectangleMembers);
}

}  // namespace ostrel::library
