// Compiled scripts, run by the player: the language, and the built-in classes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>

#include "ostrel/Script/VM.h"
#include "tests/ostrel/Support/TestPlayer.h"
#include "tools/Movie/Writer/MovieWriter.h"

namespace {

using namespace tools::movie;
using ostrel::test::TestPlayer;
using Cases = std::initializer_list<std::pair<const char*, const char*>>;

/// The root has the clip `box` (three frames, the last labelled), the field `label` and the sound "horn".
common::Bytes Stage(const std::string& script) {
    MovieWriter writer("stage");
    writer.AddSound("horn", 2, 5);
    Timeline box;
    box.Add({writer.Box({0, 0, 10, 10}, kWhite)}).NextFrame().NextFrame().Label("end");
    Timeline root;
    root.Add({writer.Sprite(box, "Box"), At(5, 6), "box"})
        .Add({writer.DynamicText({.text = "hi"}), {}, "label"})
        .Run({"var G = flash.geom; function t(v) { trace(v); }" + script});
    return writer.WriteMovie(root);
}

/// The root runs `script` over a box; the sprite "Kid", which only attachMovie places, runs `kidScript` in each clip.
common::Bytes KidStage(const std::string& kidScript, const std::string& script) {
    MovieWriter writer("removal");
    Timeline kid;
    kid.Add({writer.Box({0, 0, 10, 10}, kWhite)}).Run({kidScript});
    writer.Sprite(kid, "Kid");
    Timeline root;
    root.Add({writer.Box({0, 0, 1, 1}, kWhite)}).Run({script});
    return writer.WriteMovie(root);
}

/// The root's function that removes a clip, as a kid's script calls it; it answers 'kept'.
constexpr std::string_view kGone = "function gone(c) { c.removeMovieClip(); return 'kept'; }";

/// Plays a KidStage, calls its root's `end` callback and gives what that traced; the player reports nothing else.
std::string TraceOfEnd(const std::string& kidScript, const std::string& script) {
    TestPlayer player;
    ostrel::Content* movie = player.add(KidStage(kidScript, script));
    if (movie == nullptr) {
        ADD_FAILURE() << "the stage was refused";
        return {};
    }
    player.update();
    movie->call_variable("end");
    std::string trace = player.update();
    EXPECT_EQ(player.output.take(), "");
    return trace;
}

void ExpectTraces(Cases cases) {
    for (const auto& [script, expected] : cases) {
        TestPlayer player;
        ASSERT_NE(player.add(Stage(script)), nullptr) << script;
        EXPECT_EQ(player.update(), expected) << script;
        EXPECT_EQ(player.output.take(), "") << script;
    }
}

/// Bytes written as "96 03 00".
common::Bytes FromHex(std::string_view text) {
    common::Bytes bytes;
    for (size_t at = 0; at + 2 <= text.size(); at += 3) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(at, 2)), nullptr, 16)));
    }
    return bytes;
}

// Symbols count from 0 in the order of their first use. Push records hold type 0 with a 16-bit symbol, type 4 with a
// register, type 7 with a 32-bit integer; a jump counts from the end of its own record.
TEST(ScriptLanguage, EmitsTheBytesThatWereWorkedOutByHand) {
    for (const auto& [script, hex] : Cases{
             // Push "a" -2, SetVariable, Stop, End.
             {"a = -2; stop();", "96 08 00 00 00 00 07 FE FF FF FF 1D 07 00"},
             // Push "a", GetVariable, If +17 to "b = 1"; "b = 2", Jump +12 over it.
             {"if (a) b = 1; else b = 2;",
              "96 03 00 00 00 00 1C 9D 02 00 11 00 96 08 00 00 01 00 07 02 00 00 00 1D 99 02 00 0C 00 "
              "96 08 00 00 01 00 07 01 00 00 00 1D 00"},
             // Push "g"; DefineFunction2 without a name, one parameter "x" in register 1, one register, flags
             // 0x2A (no this, arguments or super), a body of 12 bytes: Push r1 1, Add2, Return; DefineLocal.
             {"function g(x) { return x + 1; }",
              "96 03 00 00 00 00 8E 0C 00 01 00 01 00 01 2A 00 01 02 00 0C 00 96 07 00 04 01 07 01 00 00 00 47 3E 3C "
              "00"},
             // The arguments from the last, their count and the object; Push "f", CallMethod, Pop.
             {"o.f(1, 2);",
              "96 12 00 07 02 00 00 00 07 01 00 00 00 07 02 00 00 00 00 00 00 1C 96 03 00 00 01 00 52 17 00"},
             // Jump +12 to the test; the body i = i + 1; the test, and If -33 back to the body.
             {"while (i < 3) i++;",
              "99 02 00 0C 00 96 06 00 00 00 00 00 00 00 1C 50 1D 96 03 00 00 00 00 1C 96 05 00 07 03 00 00 00 48 "
              "9D 02 00 DF FF 00"},
         }) {
        SymbolList symbols;
        EXPECT_EQ(CompileScript({script}, symbols), FromHex(hex)) << script;
    }
}

TEST(ScriptLanguage, Runs) {
    ExpectTraces({
        {"t(1 + 2 * 3); t(7 / 2); t(-7 % 2); t(1 << 4 | 1); t(~0); t('a' + 1);", "7 3.5 -1 17 -1 a1"},
        {"t(2 > 1); t(2 <= 1); t(undefined > 0 ? 1 : 0); t(0 || 'x'); t(0 && t('no'));", "true false 0 x 0"},
        {"for (var i = 0; ; i++) { if (i == 1) continue; if (i == 3) break; t(i); } do t(9); while (false);", "0 2 9"},
        {"function f(n) { switch (n) { case 1: t('a'); case 2: return 'b'; default: return 'c'; } } t(f(1)); t(f(5));",
         "a b c"},
        {"var a = [1, 2], i = 0; a[i++] += 5; t(a); t(i); t(a[1]++); t(++a[1]);", "6,2 1 2 4"},
        {"function counter(n) { return function () { return ++n; }; } var c = counter(4); c(); t(c());", "6"},
        {"var o = {x: 1}; with (o) { x = 2; } t(o.x); delete o.x; t(typeof o.x);", "2 undefined"},
        {"class A { function A(n) { this.n = n; } function say() { return 'A' + this.n; } static var k = 3; }"
         "class B extends A { function B() { super(7); } function say() { return 'B' + super.say(); } }"
         "var b = new B(); t(b.say()); t(b instanceof A); t(A.k);",
         "BA7 true 3"},
        {"class C { function C() { this._x = 40; } } Object.registerClass('Box', C);"
         "t(attachMovie('Box', 'c', 1)._x); t(c instanceof C);",
         "40 true"},
    });
}

// Each call runs in a function, where the call is decoded and remembers what it found; every change between two calls
// must show in the next one. The functions are made first, since making an object is a change too.
TEST(ScriptLanguage, AMethodCallFindsWhatTheLookupFindsAfterEveryChange) {
    const std::string classes =
        "class A { function m() { return 'A'; } function k() { return 'kA'; } }"
        "class B { function m() { return 'B'; } }"
        "function call(o) { return o.m(); } function named(o, n) { return o[n](); }"
        "function f() { return 'f'; } function g() { return 'g'; } function h() { return 'h'; }"
        "function getter() { return g; } var o = new A(); var p = {};";
    const auto cases = {
        // Shadowed by an own member, then uncovered again.
        std::pair{"t(call(o)); o.m = f; t(call(o)); delete o.m; t(call(o));", "A f A"},
        // Own members that share slots: the one deleted must not be found in its neighbour's place.
        {"o.m = f; o.a = g; o.b = h; o.c = g; o.d = h; t(call(o)); delete o.m; t(call(o));", "f A"},
        // A new value of the inherited member, and the member deleted.
        {"t(call(o)); A.prototype.m = f; t(call(o)); delete A.prototype.m; t(call(o));", "A f undefined"},
        // Another prototype, set on the object and on the prototype itself.
        {"t(call(o)); o.__proto__ = B.prototype; t(call(o)); o.__proto__ = A.prototype; t(call(o));"
         "o.__proto__ = p; t(call(o)); p.__proto__ = B.prototype; t(call(o));",
         "A B A undefined B"},
        // Objects of two classes in turn at the same call, and a new object after one has gone.
        {"var b = new B(); t(call(o)); t(call(b)); t(call(o)); b = null; t(call(new B()));", "A B A B"},
        // The same object and call with another name.
        {"t(named(o, 'm')); t(named(o, 'k')); t(named(o, 'm'));", "A kA A"},
        // A getter in place of the member, on the object and on its prototype, and a plain member again.
        {"t(call(o)); o.addProperty('m', getter, null); t(call(o)); delete o.m; A.prototype.addProperty('m', getter,"
         "null); t(call(o)); delete A.prototype.m; A.prototype.m = h; t(call(o));",
         "A g g h"},
    };
    std::vector<std::pair<std::string, const char*>> scripts;
    for (const auto& [script, expected] : cases) {
        scripts.emplace_back(classes + script, expected);
    }
    for (const auto& [script, expected] : scripts) {
        ExpectTraces({{script.c_str(), expected}});
    }
    // A clip's method from its class, then its own.
    ExpectTraces(
        {{"function f() { return 'own'; } function go(c) { return c.getDepth(); } t(go(box));"
          "box.getDepth = f; t(go(box));",
          "-16383 own"}});
}

// A member update inside a function remembers where it found the member; every change between two updates must show
// in the next one.
TEST(ScriptLanguage, AMemberUpdateFindsTheMemberAfterEveryChange) {
    const std::string start =
        "class P { var a; function P(v) { this.a = v; } function up(s) { this.a = this.a + s; return this.a; } }"
        "function bump(o) { return o.up(1); } var o = new P(1); var p = new P(10);";
    const auto cases = {
        // Two objects in turn, and new objects after others have gone.
        std::pair{"t(bump(o)); t(bump(p)); t(bump(o)); t(bump(new P(20))); t(bump(new P(30)));", "2 11 3 21 31"},
        // Members added until the object's table grows, and the member deleted and made again.
        {"t(bump(o)); for (var k = 0; k < 100; k++) o['m' + k] = k; t(bump(o)); delete o.a; o.a = 5; t(bump(o));"
         "t(o.a);",
         "2 3 6 6"},
        // Turned into a getter and a setter, and into a text.
        {"t(bump(o)); delete o.a; o.addProperty('a', function () { return 7; }, function (v) { t('set ' + v); });"
         "t(bump(o)); delete o.a; o.a = 'x'; t(bump(o));",
         "2 set 8 7 x1"},
    };
    for (const auto& [script, expected] : cases) {
        ExpectTraces({{(start + script).c_str(), expected}});
    }
}

// `v = v + s` in a function, whose read and assignment each remember what they found, against every change of what the
// name finds: a text or a float, a variable only on _global or on a prototype, which the assignment does not change but
// shadows, a clip's property, which a getter and a setter give, and two closures' variables.
TEST(ScriptLanguage, AVariableUpdateFindsTheVariableAfterEveryChange) {
    const std::string start =
        "var v = 1; function up(s) { v = v + s; return v; } function down(s) { v = v - s; return v; }";
    const auto cases = {
        std::pair{"t(up(1)); t(up(2)); t(down(4));", "2 4 0"},
        {"v = 2147483647; t(up(1)); t(down(1));", "-2147483648 2147483647"},
        {"v = 'x'; t(up(1)); v = 1.5; t(up(1)); v = 1; t(up(0.5)); t(down('1'));", "x1 2.5 1.5 0.5"},
        {"delete v; _global.v = 5; t(up(1)); t(_global.v); t(up(1)); t(_global.v);", "6 5 7 5"},
        // Read from the prototype of an object of a `with`, assigned to the clip that the chain ends in.
        {"function C() {} C.prototype.v = 10; var f; with (new C()) { f = function (s) { v = v + s; return v; }; }"
         "t(f(1)); t(f(1)); t(C.prototype.v); t(v);",
         "10 10 10 11"},
        {"function mv(s) { _x = _x + s; return _x; } t(up(1)); t(mv(2)); t(mv(3)); t(_x); delete v; v = 3; t(up(1));",
         "2 2 5 5 4"},
        {"function mk() { var c = 0; return function (s) { c = c + s; return c; }; } var k = mk(); t(k(1)); t(k(2));"
         "var k2 = mk(); t(k2(5)); t(k(1)); t(k2(-6));",
         "1 3 5 4 -1"},
    };
    for (const auto& [script, expected] : cases) {
        ExpectTraces({{(start + script).c_str(), expected}});
    }
}

// `v = v + s` and `v = v - s` again and again in one call, which the read does at once with the sum and the assignment
// where both find the same plain variable: the same values as one at a time, through every change of what the name
// finds between two rounds or within one.
TEST(ScriptLanguage, AVariableUpdatedInALoopFindsTheVariableAfterEveryChange) {
    const std::string start =
        "var v = 1; function ups(s, n) { for (var i = 0; i < n; i++) { v = v + s; } return v; }"
        "function downs(s, n) { for (var i = 0; i < n; i++) { v = v - s; } return v; }";
    const auto cases = {
        std::pair{"t(ups(1, 3)); t(downs(2, 3)); t(ups(2, 2));", "4 -2 2"},
        {"v = 2147483646; t(ups(1, 3)); t(downs(1, 2));", "-2147483647 2147483647"},
        {"t(ups(1, 2)); v = 'x'; t(ups(1, 2)); v = 1.5; t(ups(1, 2)); v = 1; t(ups(0.5, 2)); t(downs('1', 2));",
         "3 x11 3.5 2 0"},
        // Read from _global at first, then from the clip's own variable that the first assignment made.
        {"delete v; _global.v = 5; t(ups(1, 3)); t(_global.v);", "8 5"},
        // The variable goes within the loop, and _global answers the next round.
        {"function flip(n) { for (var i = 0; i < n; i++) { v = v + 1; if (i == 1) { delete v; _global.v = 100; } }"
         "return v; } t(flip(4)); t(ups(1, 2));",
         "102 104"},
        // A clip's property, which a getter and a setter give.
        {"function mv(s, n) { for (var i = 0; i < n; i++) { _x = _x + s; } return _x; } t(ups(1, 2)); t(mv(2, 3));"
         "t(_x);",
         "3 6 6"},
        // Two closures' variables, each in its own activation.
        {"function mk() { var c = 0; return function (s, n) { for (var i = 0; i < n; i++) { c = c + s; } return c; }; }"
         "var k = mk(); t(k(1, 3)); var k2 = mk(); t(k2(2, 2)); t(k(-1, 5)); t(k2(1, 1));",
         "3 4 -2 5"},
    };
    for (const auto& [script, expected] : cases) {
        ExpectTraces({{(start + script).c_str(), expected}});
    }
}

// A member that a function reads or assigns beyond the receiver's own is remembered where it was found; every change
// between two uses, and every other receiver, must show in the next one.
TEST(ScriptLanguage, AnInheritedMemberFindsWhatTheLookupFindsAfterEveryChange) {
    const std::string start =
        "class A { var k; } A.prototype.addProperty('p', function () { return 'g' + this.k; },"
        "function (v) { t('set ' + v); }); function get(o) { return o.p; } function set(o, v) { o.p = v; }"
        "var a = new A(); a.k = 1; var b = new A(); b.k = 2;";
    const auto cases = {
        // A getter and a setter for two receivers, then gone, then a plain member that an assignment shadows.
        std::pair{"t(get(a)); t(get(b)); set(b, 3); delete A.prototype.p; t(get(a)); A.prototype.p = 'plain';"
                  "t(get(a)); set(a, 'own'); t(get(a)); t(get(b)); t(a.p + b.p);",
                  "g1 g2 set 3 undefined plain own plain ownplain"},
        // A receiver of another class, one without a prototype, and primitive values, whose class has a getter.
        {"function len(o) { return o.length; } t(get(a)); t(get({p: 'mine'})); var bare = {}; bare.__proto__ = null;"
         "t(get(bare)); t(get('text')); t(len('text')); t(len(a)); a.length = 4; t(len(a)); t(len('ab')); t(get(a));",
         "g1 mine undefined undefined 4 undefined 4 2 g1"},
    };
    for (const auto& [script, expected] : cases) {
        ExpectTraces({{(start + script).c_str(), expected}});
    }
}

// A name that a function reads, assigns or calls along its scope chain is remembered where it was found; every change
// between two uses must show in the next one.
TEST(ScriptLanguage, ANameOnTheScopeChainFindsWhatTheLookupFindsAfterEveryChange) {
    const std::string start = "var x = 1; function get() { return x; } function set(v) { x = v; }";
    const auto cases = {
        // A new value, a deleted name, and a name that only a child clip answers until a variable takes it.
        std::pair{"t(get()); x = 2; t(get()); delete x; t(get()); set(4); t(x);", "1 2 undefined 4"},
        {"function clip() { return typeof box; } t(clip()); box = 3; t(clip());", "movieclip number"},
        // A getter and a setter that the function's own locals answer first, through the Object class.
        {"t(get()); Object.prototype.addProperty('x', function () { return 'g'; }, function (v) { t('set ' + v); });"
         "t(get()); set(3); t(x);",
         "1 g set 3 1"},
        // Functions replaced under a name that is called.
        {"function f() { return 'f'; } function g() { return 'g'; } function call() { return f(); }"
         "t(call()); f = g; t(call());",
         "f g"},
        // A function called by name from closures: one with another chain, whose own function answers; and one whose
        // outer activation gains the name.
        {"function f() { return 'f'; } function mk(tag) { var h = function () { return tag; }; return function () {"
         "return h(); }; } var a = mk('a'); var b = mk('b'); t(a() + b() + a());"
         "function outer() { var c = function () { return f(); }; var r = c(); var f = function () { return 'in'; };"
         "return r + c(); } t(outer()); t(f());",
         "aba fin f"},
        // Two closures of the same code, each with its own chain.
        {"function counter() { var n = 0; return function () { n = n + 1; return n; }; }"
         "var c = counter(); var d = counter(); t(c()); t(c()); t(d()); t(c());",
         "1 2 1 3"},
        // A with block puts an object in front of the chain and takes it away again.
        {"function w(o) { var r = ''; for (var i = 0; i < 2; i++) { with (o) { r += x; } r += get(); } return r; }"
         "t(w({x: 'a'})); t(w({}));",
         "a1a1 1111"},
        // An outer function's activation, deeper in a closure's chain than its own, gains the name and loses it.
        {"function outer() { var f = function () { return x; }; var g = function (v) { x = v; }; var r = f(); var x = "
         "'l';"
         "r += f(); g('m'); r += x; delete x; r += f(); g(5); return r + f(); } t(outer()); t(x);",
         "1lm15 5"},
        // A closure made in a with block has the with object in its chain: the object's prototype gains the name, the
        // object gets another prototype, and a function that the closure calls by name has the object as `this`.
        {"function w(o) { var f; with (o) { f = function () { return x + m(); }; } return f; } var m = function () {"
         "return this.tag; }; var p = {}; var o = {tag: 'a', m: m}; o.__proto__ = p; var f = w(o); var r = f();"
         "p.x = 'p'; r += f(); o.__proto__ = {x: 'q'}; r += f(); t(r); t(w({tag: 'b', m: m})());",
         "1apaqa 1b"},
        // Each call of a recursive function has an activation of its own, which the closure made in it reads.
        {"function r(n) { var v = 'v' + n; var f = function () { return v; }; return n == 0 ? f() : r(n - 1) + f(); }"
         "t(r(3)); t(r(1));",
         "v0v1v2v3 v0v1"},
    };
    for (const auto& [script, expected] : cases) {
        ExpectTraces({{(start + script).c_str(), expected}});
    }
}

// The variables of an outer function live in one activation, which every closure made in it shares and which outlives
// the call: each sees the others' writes and the outer function's, at once, also where objects come and go between two
// uses; and a function called by a name of that activation runs with the activation as `this`.
TEST(ScriptLanguage, ClosuresShareTheVariablesOfTheActivationThatMadeThem) {
    ExpectTraces({
        {"function mk() { var fs = []; for (var i = 0; i < 3; i++) { fs.push(function () { return i; }); } return fs; }"
         "var fs = mk(); t(fs[0]() + fs[1]() + fs[2]());",
         "9"},
        {"function pair() { var n = 0; return [function () { n = n + 1; return n; }, function () { n = n * 10; return "
         "n;"
         "}]; } var p = pair(); t(p[0]()); t(p[1]()); t(p[0]()); var q = pair(); t(q[0]()); t(p[0]()); t(q[1]());",
         "1 10 11 1 12 10"},
        {"function f() { var v = 1; var get = function () { return v; }; var set = function (x) { v = x; }; set(5);"
         "var a = v; v = 7; return a + ',' + get(); } t(f());",
         "5,7"},
        {"function f() { var n = 0; var add = function (o) { n = n + o.v; }; for (var i = 0; i < 5; i++) {"
         "add({v: i}); } return n; } t(f());",
         "10"},
        {"function mk() { var h = function () { return this.h === h; }; return function () { return h(); }; }"
         "t(mk()());",
         "true"},
    });
}

// Operators, elements and calls inside a function, on every kind of value.
TEST(ScriptLanguage, AFunctionComputesAsTheTimelineDoes) {
    ExpectTraces({
        {"function f(a, b) { return [a + b, a - b, a * b, a % b, a / b, a < b, a == b, a === b, a > b, a <= b, a >= b]"
         ".join(','); } t(f(7, 2)); t(f('7', 2)); t(f(1.5, true)); t(f(null, undefined));",
         "9,5,14,1,3.5,false,false,false,true,false,true 72,5,14,1,3.5,false,false,false,true,false,true "
         "2.5,0.5,1.5,0.5,1.5,false,false,false,true,false,true NaN,NaN,NaN,NaN,NaN,undefined,false,false,undefined,"
         "true,true"},
        // Elements and members by a name that the function works out, and a sum stored in a local.
        {"function sum(list) { var s = ''; for (var i = 0; i < 3; i++) { var k = i + 1; s += list[i] + list[k]; }"
         "return s + list[-1] + list[7]; } t(sum([1, 'b', 3.5]));"
         "function f(x) { var y = x + 1; return y; } t(f(1.5)); t(f('a'));"
         "function g(o, n) { return o[n]; } t(g({p: 4}, 'p')); t(g('abc', 'length')); t(g(box, '_x'));",
         "1bb3.5NaNundefinedundefined 2.5 a1 4 3 5"},
        // Values stored into locals at once: from both arms of a choice, from a local, and a comparison.
        {"function tern(c) { var x = c ? 'a' : 'b'; var y = x; var z = y + (c ? 1 : 2); return x + y + z; }"
         "t(tern(true)); t(tern(false));"
         "function cmp(a, b) { var less = a < b; var n = a - b; if (less) { return 'lt' + n; } return 'ge' + n; }"
         "t(cmp(1, 2)); t(cmp(2, 1));",
         "aaa1 bbb2 lt-1 ge1"},
        // An operand that an earlier step left on the stack.
        {"function g(s) { return s.length > 1; } function h(x) { return x * 2 + 'a'; } t(g('ab')); t(g('a')); t(h(3));",
         "true false 6a"},
        {"var a = [1, 2]; function f() { a[5] = 'x'; a[-1] = 'm'; return a[1] + a[5] + a.length + a[-1] + a[9]; }"
         "t(f()); t(a.length);",
         "2x6mundefined 6"},
        {"function f(s) { var r = typeof s; r += -s; r += !s; r += s.length; return r; } t(f('ab')); t(f(3));",
         "string-0false2 number-3falseundefined"},
        {"function f(g) { return g(2) + g(3); } t(f(function (v) { return v * v; }));", "13"},
        // Calls of names and of values: what is no function gives undefined, a name replaced during a call is
        // called anew, and a value in a register runs with the frame's `this`.
        {"function twice(k) { return k() + k(); } t(twice(function () { return 2; })); t(twice(3));"
         "function lost() { return nothing(1, 2) + 'x'; } t(lost());"
         "function a() { b = c; return 'a'; } function b() { return 'b'; } function c() { return 'c'; }"
         "function ab() { return a() + b(); } t(ab());"
         "var o = {v: 7, m: function (k) { return k(); }}; t(o.m(function () { return this.v; }));",
         "4 NaN undefinedx ac 7"},
        // Steps and comparisons of registers that are not integers, in a function and in the timeline.
        {"function fl(x, s) { var n = 0; for (var i = 0.5; i < 3; i = i + 0.5) { x = x + 1.5; n++; }"
         "var o = {v: x}; o.v = o.v + 1; o.v = o.v - n; var k = 0; while (s < 'aaaa') { s = s + 'a'; k++; } if (x == "
         "8) { n += 100; } return [x, n, k, s, o.v * 2 - 0.5]; }"
         "t(fl(0.5, 'a')); t(fl('1', 'b'));"
         "var x = 0.5; var n = 0; for (var i = 0.5; i < 3; i = i + 0.5) { x = x + 1.5; n++; } t(x + ' ' + n);",
         "8,105,3,aaaa,7.5 11.51.51.51.51.5,5,0,b,12.52 8 5"},
        // Members read by a constant name: a child clip, a getter of a clip and of a string, an inherited method and
        // nothing at all.
        {"function kid(c) { var b = c.box; return b._x + ' ' + c.missing + ' ' + 'abc'.length + ' ' +"
         "typeof b.gotoAndStop; } t(kid(this));",
         "5 undefined 3 function"},
        // The stack as a function's own instructions keep it: a switch, a `with`, calls inside calls, members
        // updated that are no integers, operators on objects, and a count that the loop does not know.
        {"function sw(v) { switch (v) { case 1: return 'one'; case 'a': return 'A'; default: return 'other'; } }"
         "t(sw(1)); t(sw('a')); t(sw(2));"
         "function w(o) { var r = 0; with (o) { r = p + 1; } return r; } t(w({p: 4}));"
         "function add(a, b) { return a + b; } function nest(n) { var s = add(add(n, 1), add(n * 2, n - 1));"
         "return s + add(n, 'x'); } t(nest(3));"
         "function up(o) { o.v = o.v + 1; o.w += 'x'; o.f = o.f - 0.5; return o.v + o.w + o.f; }"
         "t(up({v: 1, w: 'a', f: 2}));"
         "function obj(n) { var d = new Number(n); var e = d + 1; var k = e * d; return [e, k, d < 4, d - d]; }"
         "t(obj(3));"
         "function fill(n) { var a = []; for (var i = 0; i < n; i++) { a.push(i * i); } return a.join('-'); }"
         "t(fill(4));",
         "one A other 5 123x 2ax1.5 4,12,true,0 0-1-4-9"},
        // Elements updated in place: inside the array, beyond it, by a negative index, and of other kinds.
        {"function au(a) { for (var i = 0; i < 6; i++) { var k = i % 3; a[k] = a[k] + i; a[k + 3] -= 1; }"
         "a[-1] = 5; a[-1] = a[-1] + 1; a[9] = a[9] + 1; a[0] = a[0] + 0.5; return a.join(',') + ' ' + a[-1]; }"
         "t(au([0, 1, 'x', 0]));",
         "3.5,6,x25,-2,NaN,NaN,null,null,null,NaN 6"},
        // A loop's step and test on a counter that is a text, a float, and an integer counted down to a stop.
        {"function loops() { var n = 0; for (var i = '1'; i < 4; i++) { n++; } for (var j = 2.5; j > 0; j--) {"
         "n += 10; } for (var k = 3; k != 0; k--) { n += 100; } return n + ' ' + i + ' ' + j + ' ' + k; }"
         "t(loops());",
         "333 4 -0.5 0"},
        // A counter stepped in place: past the largest integer, turned into a text by the body, and tested
        // against itself.
        {"function wrap() { var n = 0; for (var w = 2147483646; w > 0; w++) { n++; } for (var s = 0; s < 3; s++) {"
         "if (s == 1) { s = '2'; } n += 10; } var k = 0; for (var e = 0; e < e; e++) { k++; } return [n, w, s, "
         "typeof s, e, k].join(' '); } t(wrap()); var n = 0; for (var w = 2147483646; w > 0; w++) { n++; }"
         "for (var s = 0; s < 3; s++) { if (s == 1) { s = '2'; } n += 10; } t([n, w, s, typeof s].join(' '));",
         "22 -2147483648 3 number 0 0 22 -2147483648 3 number"},
        // Integers compare as floats, which beyond 24 bits hold neighbours alike.
        {"function lt(a, b) { return a < b; } t(lt(16777216, 16777217)); t(lt(-16777216, 16777216)); t(lt(3, -3));"
         "function f() { var n = 0; for (var i = 16777216; i < 16777217; i++) { n++; } return n; } t(f());",
         "false true false 0"},
    });
}

// The operators on every pair of awkward values, worked out in a function, where they are fused with the pushes of
// their operands, and in the timeline, where each goes its general way: the two must agree on every pair.
TEST(ScriptLanguage, AFunctionsFusedOperatorsAgreeWithTheGeneralOnesOnEveryPair) {
    const std::string shapes =
        "[A + B, A - B, A == B, A > B, A < B, 1 / (A + B), o.v + B, o.v - B, (A < B ? 'lt' : '') +"
        "(A == B ? 'eq' : '') + (A > B ? 'gt' : '')].join('|')";
    auto with = [&shapes](const std::string& a, const std::string& b) {
        std::string text = shapes;
        for (size_t at = text.find('A'); at != std::string::npos; at = text.find('A', at + a.size())) {
            text.replace(at, 1, a);
        }
        for (size_t at = text.find('B'); at != std::string::npos; at = text.find('B', at + b.size())) {
            text.replace(at, 1, b);
        }
        return text;
    };
    const std::string script =
        "var V = ['  12', '0x1A', '1e3', '', 'abc', '12', 'b', '10', '9', 0 / 0, -0.0, 0, undefined, null, true,"
        "1.5, 12, 2147483647, -2147483648, 16777216, 16777217, 1e40, -1e40];"
        "function f(a, b) { var o = {v: a}; return " +
        with("a", "b") +
        "; }"
        "var bad = 0;"
        "for (var i = 0; i < V.length; i++) { for (var j = 0; j < V.length; j++) { var x = V[i]; var y = V[j];"
        "var o = {v: x}; var general = " +
        with("x", "y") +
        "; var fused = f(x, y); if (fused != general && ++bad <= 3) { t(i + ',' + j + ': ' + fused + ' / ' + general); "
        "} } }"
        "t('bad ' + bad);";
    ExpectTraces({{script.c_str(), "bad 0"}});
}

// The same operators against the language's own rules, in a function: wrapping integers, NaN, minus zero, null and
// undefined, booleans, and texts that are numbers only in part or in hexadecimal.
TEST(ScriptLanguage, AFunctionsFusedOperatorsKeepTheLanguagesRules) {
    ExpectTraces({
        {"function f(a, b) { var o = {v: a}; return [a + b, o.v - b, a == b, a < b, (a < b ? 'lt' : 'ge')].join(' '); }"
         "t(f(2147483647, 1)); t(f(0 / 0, 0 / 0)); t(f(null, undefined)); t(f(true, 1)); t(f('  12', 12));"
         "t(f('abc', 1)); t(f(-0.0, 0)); t(f('10', '9')); t(f('0x1A', 26)); t(f('1e3', 999));",
         "-2147483648 2147483646 false false ge NaN NaN false undefined ge NaN NaN false undefined ge "
         "2 0 false false ge   1212 0 false false ge abc1 -1 false undefined ge 0 -0 true false ge "
         "109 1 false true lt 0x1A26 0 false false ge 1e3999 1 false false ge"},
    });
}

// Member reads by a constant name against the changes between two reads, and strings joined in pieces against the
// same text whole.
TEST(ScriptLanguage, AFunctionsMemberReadsAndJoinsSeeWhatTheTimelineSees) {
    ExpectTraces({
        // Own, inherited, deleted and added again between reads; a getter with a side effect runs once a read.
        {"function rd(o) { return o.p; } var P = {p: 'proto'}; var o = {}; o.__proto__ = P; t(rd(o)); o.p = 'own';"
         "t(rd(o)); delete o.p; t(rd(o)); delete P.p; t(rd(o)); P.p = 'back'; t(rd(o));"
         "var n = 0; var g = {}; g.addProperty('p', function () { n++; return 'got' + n; }, null);"
         "t(rd(g) + rd(g) + n); o.__proto__ = g; t(rd(o) + n); function up(o) { return o.__proto__; } t((up(o) == g) + "
         "' ' + (up(P) == Object.prototype));",
         "proto own proto undefined back got1got22 got33 true true"},
        // Getters of strings and clips; a clip removed between two reads reads as the timeline reads it.
        {"function len(s) { return s.length; } t(len('abc') + ',' + len('') + ',' + len(5) + ',' + len(null));"
         "function cx(c) { return c._x; } var c = attachMovie('Box', 'c', 1); c._x = 3; t(cx(c)); t(cx(box));"
         "c.removeMovieClip(); t(cx(c) === c._x);",
         "3,0,undefined,undefined 3 5 true"},
        // A joined text is the same string as the text whole, whatever the bytes and wherever the joins fall.
        {"var h = String.fromCharCode(200) + String.fromCharCode(0x3042) + 'z'; var whole = 'abcdefg' + h + 'hij';"
         "var o = {}; o[whole] = 'found';"
         "function join(n) { var s = ''; var text = 'abcdefg' + h + 'hij'; for (var k = 0; k < text.length; k += n)"
         "{ s = s + text.substr(k, n); } return s; } var same = '';"
         "for (var n = 1; n < 9; n++) { var s = join(n); same += (s == whole) + ':' + o[s] + ' '; } t(same);"
         "var z = String.fromCharCode(0); var a = 'x' + z + 'y'; t(a == 'x' + (z + 'y')); t(a.length);",
         "true:found true:found true:found true:found true:found true:found true:found true:found  true 3"},
    });
}

// A clip's numbers and a string's length, read and set inside a function, where the getter and the setter are done
// without a call when they can be, and in the timeline, where they are called: both must give the same.
TEST(ScriptLanguage, AFunctionsClipPropertiesAndLengthsAreWhatTheirAccessorsGive) {
    const std::string steps =
        "c._x = 2; r += c._x; c._x = c._x + 0.25; r += ',' + c._x; c._y = '7'; r += ',' + c._y;"
        "c._alpha = {valueOf: function () { r += ' valueOf'; return 40; }}; r += ',' + c._alpha;"
        "c._xscale = 50; r += ',' + c._xscale + ',' + c._width; c._rotation = null; r += ',' + c._rotation;"
        "var s = 'abc'; var w = new String('wrap'); r += ' ' + s.length + w.length + ''.length;"
        "d._x = 9; r += ' ' + d._x + ',' + d.length;";
    const std::string script =
        "var c = attachMovie('Box', 'c', 1); var d = {length: 'own'};"
        "function f(c, d) { var r = ''; " +
        steps +
        " return r; } var fused = f(c, d);"
        "c.removeMovieClip(); c = attachMovie('Box', 'c', 2); var r = ''; " +
        steps +
        "t(fused == r); t(r); var gone = c; c.removeMovieClip(); t(f(gone, d) == (function () { var c = gone;"
        "var r = ''; " +
        steps + " return r; })());";
    ExpectTraces({{script.c_str(), "true 2,2.25,7,100,50,0,0 340 9,own true"}});
}

// Every number of a clip, of a text field and of a removed clip set to awkward values and read back, in a function
// and in the timeline. Then again after a script has put its own getter and setter over some of them, on the clip
// itself and on its class, and after it has deleted them: the function reads through the same instructions each time,
// so each change must show in its next read.
TEST(ScriptLanguage, AFunctionsClipNumbersFollowTheirAccessorsThroughEveryValueAndEveryChange) {
    const std::string steps =
        "for (var i = 0; i < V.length; i++) { var v = V[i]; o._x = v; o._y = v; o._z = v; o._xscale = v;"
        "o._yscale = v; o._rotation = v; o._alpha = v; o._width = v; o._height = v; r += [o._x, o._y, o._z,"
        "o._xscale, o._yscale, o._rotation, o._alpha, o._width, o._height].join(',') + ';'; }";
    // The function's reads and writes of `receiver`, against the timeline's.
    const auto compare = [&steps](const std::string& receiver) {
        return "o = " + receiver + "; fused = f(o); r = ''; " + steps + " if (fused != r) { log += ' " + receiver +
               ": ' + fused + ' / ' + r; } last = r;";
    };
    const std::string script =
        "var V = [7, -7.25, 0.3, 370, -190, 1e40, -1e40, 0 / 0, 1 / 0, -1 / 0, -0.0, 2147483647, -2147483648,"
        "'12', ' 3 ', 'x', true, null, undefined];"
        "function f(o) { var r = ''; " +
        steps +
        " return r; } var log = ''; var o; var fused; var r; var last; var sets = '';"
        "var c = attachMovie('Box', 'c', 1); var gone = attachMovie('Box', 'g', 2); gone.removeMovieClip();" +
        compare("c") + compare("label") + compare("gone") + compare("box") +
        "var own = Object.prototype.addProperty; own.call(c, '_y', function () { return 'gy'; },"
        "function (v) { sets += 'y'; }); own.call(c, '_alpha', function () { return 'ga'; }, null);" +
        compare("c") + "var covered = last; delete c._y; delete c._alpha;" + compare("c") +
        "var again = last; function K() {} K.prototype.addProperty('_x', function () { return 'kx'; },"
        "function (v) { sets += 'k'; }); Object.registerClass('Box', K); var k = attachMovie('Box', 'k', 3);" +
        compare("k") +
        "t(log == '' ? 'same' : log); t(covered.split(';')[0]); t(again.split(';')[0]); t(last.split(';')[0]);"
        "t(sets.length / V.length);";
    ExpectTraces({{script.c_str(), "same 7,gy,7,7,7,7,ga,0,0 7,7,7,7,7,7,6.640625,0,0 kx,7,7,7,7,7,6.640625,0,0 4"}});
}

// Functions on either side of the most stack slots and constants that a function's own instructions can name, where
// the longer ones run as decoded code: each gives the same as the timeline.
TEST(ScriptLanguage, AFunctionGivesTheSameOnEitherSideOfItsMostSlotsAndConstants) {
    std::string script = "var x = 2; var log = ''; function first(a, b) { return a + b; } var r;";
    const auto compare = [&script](const std::string& name, const std::string& body) {
        script += "function " + name + "(x) { var r; " + body + " return r; } " + body + " if (" + name +
                  "(x) != r) { log += ' " + name + ": ' + " + name + "(x) + ' / ' + r; }";
    };
    // An array literal and a call that hold every value on the stack at once.
    for (const int size : {4092, 4093, 4094, 4095, 4096}) {
        std::string elements = "x";
        for (int index = 1; index < size; ++index) {
            elements += ", x";
        }
        compare("slots" + std::to_string(size), "var a = [" + elements + "]; r = a.length + ',' + a[" +
                                                    std::to_string(size - 1) + "] + ',' + first(" + elements + ");");
    }
    // Rows of different integers, each a constant of its own.
    for (int size = 4054; size <= 4062; ++size) {
        std::string rows;
        for (int index = 0; index < size; ++index) {
            rows += index == 0        ? "[[0"
                    : index % 60 == 0 ? "], [" + std::to_string(index)
                                      : ", " + std::to_string(index);
        }
        compare("constants" + std::to_string(size), "var a = " + rows + "]]; r = a.join(';');");
    }
    script += "t(log == '' ? 'same' : log); t(slots4096(x).substr(0, 12)); t(constants4062(x).substr(-9));";
    ExpectTraces({{script.c_str(), "same 4096,2,4 4060,4061"}});
}

// A string's length read in a function and in the timeline: of texts, of a wrapper before and after its own length is
// set, of values with no length, and of a text whose class has been given a getter of its own.
TEST(ScriptLanguage, AFunctionsStringLengthsFollowTheirClass) {
    const std::string steps =
        "for (var i = 0; i < V.length; i++) { r += V[i].length + ','; } w.length = 9; r += w.length + ';';";
    const std::string script =
        "var V = ['abc', '', String.fromCharCode(0x3042) + 'z', 5, true, null, undefined, {length: 'own'}, [1, 2]];"
        "function f(w) { var r = ''; " +
        steps + " return r; } var first = f(new String('wrap')); var r = ''; var w = new String('wrap'); " + steps +
        "t(first == r ? 'same' : first + ' / ' + r); t(r);"
        "String.prototype.addProperty('length', function () { return 'mine'; }, null);"
        "var second = f(new String('wrap')); r = ''; w = new String('wrap'); " +
        steps + "t(second == r ? 'same' : second + ' / ' + r);";
    ExpectTraces({{script.c_str(), "same 3,0,4,undefined,undefined,undefined,undefined,own,2,9; same"}});
}

// The changes that a called method makes itself, calls of the same site from inside the call, and the home of `super`
// for a method found again where it was found before.
TEST(ScriptLanguage, AMethodCallSeesWhatItsOwnCallsChange) {
    const std::string classes =
        "class A { function m() { return 'A'; } function who() { return 'a'; } }"
        "class B extends A { function m() { return 'B'; } function who() { return 'b' + super.who(); } }"
        "class C extends B { }"
        "function f() { return 'f'; } function call(o) { return o.m(); }"
        "function loop(o, n) { var s = ''; for (var i = 0; i < n; i++) s += o.m(); return s; }"
        "var o = new A(); var b = new B(); var c = new C();";
    const auto cases = {
        // The method replaces itself, deletes itself, and moves the object to another class.
        std::pair{"A.prototype.m = function () { A.prototype.m = f; return 'A'; }; t(loop(o, 3));", "Aff"},
        {"o.m = function () { delete o.m; return 'own'; }; t(loop(o, 3));", "ownAA"},
        {"A.prototype.m = function () { o.__proto__ = B.prototype; return 'A'; }; t(loop(o, 3));", "ABB"},
        {"o.m = function () { this.m = f; return 'own'; }; t(loop(o, 3));", "ownff"},
        // The same site called again from inside the call, on other objects.
        {"A.prototype.m = function () { return this.n > 0 ? 'A' + call(this.next) : 'A'; };"
         "o.n = 1; o.next = b; b.n = 0; t(call(o)); t(call(b)); t(call(o));",
         "AB B AB"},
        // Found on the prototype's prototype, whose super is the class above it; the second time with a new value,
        // which
        // changes nothing that the call remembers.
        {"function who(o) { return o.who(); } t(who(c)); t(who(c)); t(who(b)); t(who(c));", "ba ba ba ba"},
        {"var w = B.prototype.who; B.prototype.m = function () { return 'plain'; }; t(call(c)); B.prototype.m = w;"
         "t(call(c));",
         "plain ba"},
    };
    std::vector<std::pair<std::string, const char*>> scripts;
    for (const auto& [script, expected] : cases) {
        scripts.emplace_back(classes + script, expected);
    }
    for (const auto& [script, expected] : scripts) {
        ExpectTraces({{script.c_str(), expected}});
    }
}

// A call of a function that needs only its registers takes a frame record that an earlier call at the same depth has
// used; nothing of that call may show in the next one, and nothing that outlives a call may lose what it holds.
TEST(ScriptLanguage, ACallInAUsedFrameRecordStartsAfresh) {
    ExpectTraces({
        // Recursion, and two functions that call each other, each depth used again and again by both.
        {"function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); } t(fact(10)); t(fact(3));", "3628800 6"},
        {"function even(n) { return n == 0 ? 'even' : odd(n - 1); } function odd(n) { return n == 0 ? 'odd' : "
         "even(n - 1); } t(even(10)); t(odd(10)); t(even(7));",
         "even odd odd"},
        // Deep, then shallow again: the records of the deep calls stay usable.
        {"function down(n) { return n > 0 ? down(n - 1) : 'deep'; } t(down(150)); t(down(1)); t(down(150));",
         "deep deep deep"},
        // Fewer arguments than the last call at that depth had: the missing ones are undefined, not left over.
        {"function two(a, b) { return a + '/' + b; } t(two(1, 2)); t(two(3)); t(two());",
         "1/2 3/undefined undefined/undefined"},
        // A local that the last call at that depth set starts unset.
        {"function f(v) { var s; if (v) s = v; return s; } t(f(1)); t(f()); t(f(2));", "1 undefined 2"},
        // Functions made in other scopes, called in turn at one depth, each see their own.
        {"function mk(v) { return function () { return v; }; } var a = mk('a'); var b = mk('b'); t(a()); t(b()); "
         "t(a());",
         "a b a"},
        // A local that one call made is not there for the next.
        {"function f(first) { if (first) { var x = 'set'; } var g = function () { return x; }; return g(); }"
         "t(f(true)); t(f(false));",
         "set undefined"},
        // What a call returns keeps its scope after another call has used the same record.
        {"function counter(n) { return function () { return ++n; }; } function other(z) { return z; }"
         "var c = counter(4); t(other(9)); t(c()); t(other(1)); t(c());",
         "9 5 1 6"},
        // `this` whose last other reference goes during the call, and the next call with another `this`.
        {"function C() {} C.prototype.m = function () { o = null; return this.v; };"
         "var o = new C(); o.v = 5; var p = new C(); p.v = 6; t(o.m()); t(p.m()); t(o);",
         "5 6 null"},
        // An object that only a call's `this` holds at its end goes with the call, though the record stays for the
        // next call at that depth, which takes no `this`.
        {"var p; function make() { var F = function () {}; p = F.prototype; return F; } function C() {}"
         "C.prototype.n = function () { o = null; return this.k(); }; C.prototype.k = function () { return 'k'; };"
         "var o = new C(); o.f = make(); t(o.n()); t(typeof p.constructor);",
         "k undefined"},
        // What a call's registers held goes when the call ends, though the record keeps its registers.
        {"var p; function keep(k) { var F = function () {}; p = F.prototype; return k; }"
         "t(keep(1) + ' ' + typeof p.constructor); t(keep(2)); t(typeof p.constructor);",
         "1 undefined 2 undefined"},
        // The same for a function without parameters, called from a loop, in whose own loop its calls run, and
        // beside one that uses no register at all.
        {"var p; var n = 2; function none() { return n; } function keep() { var F = function () {}; "
         "p = F.prototype; return 1; }"
         "function run() { var r = 0; for (var i = 0; i < 3; i++) { r += none() + keep(); } return r; }"
         "t(run() + ' ' + typeof p.constructor);",
         "9 undefined"},
        // And for one whose only register is `this`, the last object to hold a function.
        {"var p; function get() { return this.k; } function make() { var F = function () {}; p = F.prototype; "
         "var o = {}; o.f = F; o.k = 1; o.get = get; return o; }"
         "function run() { var r = 0; for (var i = 0; i < 3; i++) { r += make().get(); } return r; }"
         "t(run() + ' ' + typeof p.constructor);",
         "3 undefined"},
        // A call made by a getter that runs between a call's arguments, with parameters in the same registers.
        {"var o = {}; function f(n, m) { return n + '' + m; } o.addProperty('v', function () { return f(7, 8); }, "
         "null);"
         "function g(a, b) { return f(a, o.v) + b; } t(g(1, 2)); t(g(3));",
         "1782 378undefined"},
        // A method that removes itself from its class while it runs, and is called again through another name.
        {"function C() {} C.prototype.m = function (k) { var self = C.prototype.m; delete C.prototype.m; "
         "C.prototype.again = self; return k; }; var o = new C(); t(o.m(1)); t(o.again(2)); t(typeof o.m);",
         "1 2 undefined"},
    });
}

// Calls of script functions, one inside the other and deep, give what each call gives: with locals used after the
// call, with the rest of a callee worked out by the interpreter, with a callee whose frame needs more than registers
// between callees that need only registers, with too few or too many arguments, and with the `this` of a method and of
// a function called by name.
TEST(ScriptLanguage, NestedCallsGiveWhatEachCallGives) {
    ExpectTraces({
        {"function d(n) { return n > 0 ? 1 + d(n - 1) : 0; } t(d(100)); t(d(40)); t(d(1)); t(d(100));", "100 40 1 100"},
        {"function s(n) { var a = n * 2; var r = n > 0 ? s(n - 1) : 0; return r + a - n; } t(s(31)); t(s(33)); "
         "t(s(70));",
         "496 561 2485"},
        {"function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); } t(fib(15));", "610"},
        // An object's sum is worked out by the interpreter, after which the callee's rest is decoded code.
        {"function tail(n) { var s = {} + 'x'; return s.length + n; } var k = {} + 'x';"
         "function sum(m) { var r = 0; for (var i = 0; i < m; i++) { r += tail(i); } return r; }"
         "t(sum(40) === 40 * k.length + 780);",
         "true"},
        {"function w(n, b) { with (b) { v = v + n; } return n > 0 ? w(n - 1, b) : b.v; } t(w(40, {v: 0}));", "820"},
        {"function a(n) { return n > 0 ? b(n - 1) : 'end'; } function b(n) { return (_global ? 1 : 0) + a(n); }"
         "t(a(40).length); t(a(2));",
         "43 11end"},
        {"function none() {} function f() { var r = none(); return typeof r; } t(f());", "undefined"},
        {"function p(x, y, z) { return x + ':' + y + ':' + z; } function q() { return p(1, 2, 3, 4) + ' ' + p(5); }"
         "t(q());",
         "1:2:3 5:undefined:undefined"},
        // Arguments from the caller's registers, its constants and values that it worked out, in every place.
        {"function mix(a, b, c, d, e, f, g, h) { return a + ':' + b + ':' + c + ':' + d + ':' + e + ':' + f + ':' + g +"
         "':' + h; } function k(x) { var y = 'y'; return mix(x, 'c', y, x + 1, y, 7, x * 2, mix(y, x)); } t(k(3));",
         "3:c:y:4:y:7:6:y:3:undefined:undefined:undefined:undefined:undefined:undefined"},
        {"function many(a, b, c, d, e, f, g, h, i, j) { return a + b + c + d + e + f + g + h + i + j; }"
         "function m(n) { return n > 0 ? m(n - 1) : many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10); } t(m(40));",
         "55"},
        {"function C(v) { this.v = v; } C.prototype.get = function () { return this.v; };"
         "C.prototype.sum = function (o, n) { return n > 0 ? this.get() + o.sum(this, n - 1) : 0; };"
         "function who() { return this == _root; } function f() { return who(); }"
         "t(new C(1).sum(new C(10), 5)); t(f());",
         "23 true"},
        // A callee that lets go of the last reference to itself, or to the function that called it, runs to its end.
        {"var f = function (n) { f = null; return n; }; function g() { return f(5); } t(g()); t(f);", "5 null"},
        {"var A = function () { return B() + 1; }; var B = function () { A = null; return 1; };"
         "function X() { return A(); } t(X()); t(A);",
         "2 null"},
        // Natives that call back into script from deep in a recursion: a sort's compare function and a getter.
        {"function cmp(a, b) { return a - b; } function srt(a) { a.sort(function (x, y) { return cmp(x, y); });"
         "return a.join(); } function outer(n) { return n > 0 ? outer(n - 1) : srt([3, 1, 2]); } t(outer(40));",
         "1,2,3"},
        {"var o = {}; o.addProperty('v', function () { return twice(21); }, null); function twice(x) { return x * 2; }"
         "function g(n) { return n > 0 ? g(n - 1) : o.v; } t(g(40));",
         "42"},
    });
}

/// The found-in object of the call that `call_with_found_in` makes; only it and the machine know it.
ostrel::ObjectPtr g_found_in;

void let_go_of_found_in(ostrel::VM& /*vm*/) {
    g_found_in = nullptr;
}

/// Calls its argument with 2, the found-in object one that nothing else holds, and gives what the found-in object is
/// afterwards: "kept", "none" or "other".
void call_with_found_in(ostrel::VM& vm) {
    g_found_in = vm.make_object();
    vm.set_found_in(g_found_in.get());
    const ostrel::Any callee = vm.argument(1);
    vm.push(ostrel::Any(2));
    const ostrel::Any result = vm.call_value(callee, ostrel::Any(), 1);
    const char* after = vm.found_in() == nullptr ? "none" : vm.found_in() == g_found_in.get() ? "kept" : "other";
    vm.push(ostrel::Any(vm.intern(std::string(after) + " " + std::string(vm.to_string(result)->view()))));
    g_found_in = nullptr;
}

// A call gives its caller's found-in object back when it returns, and none where that object went during the call.
TEST(ScriptLanguage, ACallGivesBackItsCallersFoundInObjectUnlessThatWent) {
    TestPlayer player;
    ostrel::Context::register_global_function(player.vm(), "around", call_with_found_in, 0);
    ostrel::Context::register_global_function(player.vm(), "let_go", let_go_of_found_in, 0);
    ASSERT_NE(player.add(Stage("t(around(function (x) { return x + 1; }));"
                               "t(around(function (x) { let_go(); return x + 1; }));"
                               "function deep(n) { if (n > 0) { return deep(n - 1); } let_go(); return 7; }"
                               "t(around(function (x) { return deep(x); }));")),
              nullptr);
    EXPECT_EQ(player.update(), "kept 3 none 3 none 7");
    EXPECT_EQ(player.output.take(), "");
}

/// is_found_in(o): whether the found-in object is o; called as a function value, it changes nothing before it reads.
void is_found_in(ostrel::VM& vm) {
    vm.push(ostrel::Any(vm.found_in() != nullptr && vm.found_in() == vm.argument(1).as<ostrel::Object>()));
}

// A call of a script function from another gives back the caller's found-in object, which the callee's member reads
// change: whether the callee needs only registers or a frame of its own, called by name, as a method or as a value,
// once or deep in a recursion. A member read just before the probe shows that the probe sees the found-in object.
TEST(ScriptLanguage, AScriptCallGivesBackItsCallersFoundInObject) {
    TestPlayer player;
    ostrel::Context::register_global_function(player.vm(), "is_found_in", is_found_in, 0);
    ASSERT_NE(player.add(Stage(
                  "function lean(m) { return m.v; } function general(m) { _global; return m.v; }"
                  "function deep(n, m) { return n > 0 ? deep(n - 1, m) : m.v; } var o = {lean: lean, general: general};"
                  "function read(p, m) { var r = m.v; return p(m); }"
                  "function byName(p, m) { var r = lean(m); var s = general(m); return p(m); }"
                  "function asMethod(p, m) { var r = o.lean(m); return p(m); }"
                  "function asValue(p, m, f) { var r = f(m); return p(m); }"
                  "function deeply(p, m) { var r = deep(30, m); return p(m); }"
                  // Each callee has run once, after which its calls can run in its caller's loop.
                  "var m = {v: 1}; lean(m); general(m); deep(1, m);"
                  "t(read(is_found_in, m)); t(byName(is_found_in, m)); t(asMethod(is_found_in, m));"
                  "t(asValue(is_found_in, m, lean)); t(asValue(is_found_in, m, general)); t(deeply(is_found_in, m));")),
              nullptr);
    EXPECT_EQ(player.update(), "true false false false false false");
    EXPECT_EQ(player.output.take(), "");
}

// An update in place, `v = v + 1` or `c.v = c.v - 1`, which the read does at once with the sum and the assignment,
// leaves the found-in object where the read leaves it: the node that holds the variable, the object whose member it
// is. A member read just before each update has made another object the found-in one.
TEST(ScriptLanguage, AnUpdateInPlaceLeavesTheFoundInObjectWhereItsReadLeavesIt) {
    TestPlayer player;
    ostrel::Context::register_global_function(player.vm(), "is_found_in", is_found_in, 0);
    ASSERT_NE(player.add(Stage("var v = 1; var o = {q: 1}; var m = {v: 1};"
                               "function name(p, c) { var r = o.q; v = v + 1; return p(c); }"
                               "function member(p, c, d) { var r = o.q; c.v = c.v - 1; return p(d); }"
                               "name(is_found_in, this); member(is_found_in, m, m);"
                               "t(name(is_found_in, this)); t(name(is_found_in, o)); t(member(is_found_in, m, m));"
                               "t(member(is_found_in, m, o)); t(v + ' ' + m.v + ' ' + o.v);")),
              nullptr);
    EXPECT_EQ(player.update(), "true false true false 4 -2 undefined");
    EXPECT_EQ(player.output.take(), "");
}

// Scripts that stop deep inside calls leave the machine as any stop leaves it, and the next script runs.
TEST(ScriptLanguage, ScriptsStoppedDeepInsideCallsLeaveTheMachineReady) {
    for (const auto& [script, report] : Cases{
             {"function spin(n) { if (n > 0) { return spin(n - 1); } while (true) {} } spin(50);", "runs too long"},
             {"function deep(n) { return deep(n + 1); } deep(0);", "nest too deeply"},
             {"function deep(n, a, b, c, d, e, f, g, h, i) { return deep(n + 1, 1, 2, 3, 4, 5, 6, 7, 8, 9); } deep(0);",
              "nest too deeply"},
         }) {
        TestPlayer player;
        ASSERT_NE(player.add(Stage(std::string("t('before'); ") + script + " t('after');")), nullptr);
        EXPECT_EQ(player.update(), "before") << script;
        EXPECT_THAT(player.output.take(), testing::HasSubstr(report)) << script;
        EXPECT_EQ(player.vm().stack().size(), ostrel::VM::kBaseStackSize) << script;
        ASSERT_NE(player.add(Stage("function d(n) { return n > 0 ? 1 + d(n - 1) : 0; } t(d(60));")), nullptr);
        EXPECT_EQ(player.update(), "60") << script;
    }
}

/// Publishes `work` under `name` for the game, as the movies' callbacks are.
std::string Publish(const char* name, const char* work) {
    return std::string("flash.external.ExternalInterface.addCallback('") + name + "', null, " + work + ");";
}

// A recursion stops at the same depth whether its calls run as one loop or each as a call of the machine's own (a
// function that reads `_global` has a frame of its own), and the depth beyond it is reported and leaves the machine
// ready for the next entry.
TEST(ScriptLanguage, ARecursionReachesTheSameDepthWhereverItsCallsRun) {
    TestPlayer player;
    ostrel::Content* movie = player.add(
        Stage(std::string("function lean(n) { return n > 0 ? 1 + lean(n - 1) : 0; }"
                          "function general(n) { var g = _global; return n > 0 ? 1 + general(n - 1) : 0; }") +
              Publish("lean", "lean") + Publish("general", "general")));
    ASSERT_NE(movie, nullptr);
    player.update();
    // The deepest call that runs, found from below the limit up.
    const auto deepest = [&](const char* name) {
        for (int depth = 150;; ++depth) {
            const ostrel::Value result = movie->call_variable(name, depth);
            const std::string report = player.output.take();
            EXPECT_EQ(player.vm().stack().size(), ostrel::VM::kBaseStackSize) << name << depth;
            if (!report.empty()) {
                EXPECT_THAT(report, testing::HasSubstr("nest too deeply")) << name;
                EXPECT_EQ(movie->call_variable(name, 40).as_int(), 40) << name << ": after the stop";
                return depth - 1;
            }
            EXPECT_EQ(result.as_int(), depth) << name;
            if (depth > static_cast<int>(ostrel::VM::kMaxNesting)) {
                ADD_FAILURE() << name << " runs beyond the limit";
                return depth;
            }
        }
    };
    const int lean = deepest("lean");
    EXPECT_GT(lean, static_cast<int>(ostrel::VM::kMaxNesting) - 10);
    EXPECT_EQ(deepest("general"), lean);
}

// A script stopped three calls down ends each of the three calls where it is, none going on after its call, and each
// lets go of what only its registers held; the next entry runs as before.
TEST(ScriptLanguage, AStopThreeCallsDownEndsEachCallAndLetsGoOfWhatEachHeld) {
    for (const char* stop : {"while (true) {}", "var s = 'x'; while (true) { s = s + s; }"}) {
        TestPlayer player;
        // Each call's function F is held only by a register of its call; its prototype, kept, loses its constructor
        // when F goes.
        const std::string script =
            std::string(
                "var p1, p2, p3;"
                "function c(k) { var F = function () {}; p3 = F.prototype; t('c'); ") +
            stop +
            " return k; }"
            "function b(k) { var F = function () {}; p2 = F.prototype; var r = c(k); t('b after'); return r; }"
            "function a(k) { var F = function () {}; p1 = F.prototype; var r = b(k); t('a after'); return r; }"
            "function held() { return typeof p1.constructor + typeof p2.constructor + typeof p3.constructor; }"
            "function d(n) { return n > 0 ? 1 + d(n - 1) : 0; }" +
            Publish("a", "a") + Publish("held", "held") + Publish("d", "d");
        ostrel::Content* movie = player.add(Stage(script));
        ASSERT_NE(movie, nullptr);
        player.update();
        movie->call_variable("a", 1);
        EXPECT_EQ(player.take_traces(), "c") << stop;
        EXPECT_THAT(player.output.take(), testing::HasSubstr("Script stopped")) << stop;
        EXPECT_EQ(player.vm().stack().size(), ostrel::VM::kBaseStackSize) << stop;
        EXPECT_EQ(player.vm().frame(), nullptr) << stop;
        const ostrel::Value held = movie->call_variable("held");
        ASSERT_EQ(held.kind, ostrel::Value::Kind::String) << stop;
        EXPECT_STREQ(held.payload.text, "undefinedundefinedundefined") << stop;
        EXPECT_EQ(movie->call_variable("d", 60).as_int(), 60) << stop;
        EXPECT_EQ(player.output.take(), "") << stop;
    }
}

/// twice(f, x): f(x) + f(x), each called from here.
void call_twice(ostrel::VM& vm) {
    const ostrel::Any callee = vm.argument(1);
    const ostrel::Any value = vm.argument(2);
    ostrel::si32 sum = 0;
    for (int round = 0; round < 2; ++round) {
        vm.push(value);
        sum += ostrel::VM::to_int(vm.call_value(callee, ostrel::Any(), 1));
    }
    vm.push(ostrel::Any(sum));
}

// Scripts and natives that call each other in turn, each from deep inside a recursion of the other's calls, and calls
// made while the arguments of another are worked out, give what each call gives.
TEST(ScriptLanguage, ScriptsAndNativesCallingEachOtherInTurnGiveWhatEachGives) {
    const std::string common =
        "function down(n, k) { return n > 0 ? down(n - 1, k) : k; }"
        "function inner(x) { return down(20, x) + 1; }"
        "function add3(a, b, c) { return a + b + c; }";
    for (const auto& [script, expected] : Cases{
             {"t(down(30, twice(function (v) { return twice(inner, v); }, 2)));", "12"},
             {"function deep(n) { return n > 0 ? deep(n - 1) : twice(inner, 3); } t(deep(60));", "8"},
             {"t(twice(function (v) { return twice(function (w) { return down(15, w) * 2; }, v); }, 1));", "8"},
             {"t(add3(down(5, 1), add3(down(3, 2), twice(inner, down(4, 1)), down(2, 4)), down(1, 5)));", "16"},
             {"function f(n) { return n > 0 ? add3(f(n - 1), twice(inner, n), down(n, 1)) : 0; } t(f(10));", "140"},
         }) {
        TestPlayer player;
        ostrel::Context::register_global_function(player.vm(), "twice", call_twice, 0);
        ASSERT_NE(player.add(Stage(common + script)), nullptr);
        EXPECT_EQ(player.update(), expected) << script;
        EXPECT_EQ(player.output.take(), "") << script;
        EXPECT_EQ(player.vm().stack().size(), ostrel::VM::kBaseStackSize) << script;
    }
}

// Function objects made again and again from one piece of code each run with their own scope, arguments and `this`,
// also after the earlier ones have gone.
TEST(ScriptLanguage, FunctionsMadeFromTheSameCodeEachKeepTheirOwn) {
    ExpectTraces({
        {"function mk(k) { return function (x) { return x * k + n; }; } var n = 1; var r = '';"
         "for (var i = 0; i < 3; i++) { r += mk(i)(10) + ','; } t(r);",
         "1,11,21,"},
        // A sort's compare function made anew for each sort.
        {"function order(d) { return function (x, y) { return d ? y - x : x - y; }; } var a = [3, 1, 2];"
         "a.sort(order(0)); t(a); a.sort(order(1)); t(a); a.sort(order(0)); t(a);",
         "1,2,3 3,2,1 1,2,3"},
        // A function value called where it was made, in a slot of the stack, with a lean frame and without one.
        {"function run() { return (function (a, b) { return a + b; })(1, 2) + ' ' +"
         "(function (a) { return function () { return a; }; })(5)(); } t(run());",
         "3 5"},
        // Methods of two classes that share nothing but the text of their code.
        {"function mk() { return function () { return this.v; }; } var o = {v: 'o', m: mk()}; var p = {v: 'p', m: "
         "mk()};"
         "t(o.m()); t(p.m()); o.m = null; t(p.m()); p.m = mk(); t(p.m());",
         "o p p p"},
    });
}

// Function objects that share their code, running at the same time: each call keeps its own scope, registers and
// `this`, also where one calls the other, where the two recurse through each other, where closures are made inside
// the other's run, and where the one running lets go of the last reference to itself; and each object keeps its own
// members and prototype. Each script runs with frames of registers only, and again with the general frame that a
// function gets when it reads `_global` (written `@` below).
TEST(ScriptLanguage, FunctionsOfOneCodeRunningAtOnceEachKeepTheirOwn) {
    const std::pair<std::string, const char*> rows[] = {
        {"function mk(k) { return function (f, n) { @ var here = k + n; return f ? f(null, n + 1) + ',' + here : here;"
         "}; } var a = mk('a'); var b = mk('b'); t(a(b, 1)); t(b(a, 5));",
         "b2,a1 a6,b5"},
        {"var fs = {}; function mk(k, o) { return function (n) { @ return n == 0 ? k : k + fs[o](n - 1); }; }"
         "fs.a = mk('a', 'b'); fs.b = mk('b', 'a'); t(fs.a(4)); t(fs.b(3));",
         "ababa baba"},
        {"function mk(k) { return function (g) { @ var inner = function () { @ return k; }; "
         "return g ? g(null)() + inner() + g(null)() : inner; }; } var a = mk('a'); var b = mk('b');"
         "t(a(b) + ' ' + b(a));",
         "bab aba"},
        {"function mk() { return function (other) { @ return this.v + (other ? other.m() : ''); }; }"
         "var o = {v: 'o', m: mk()}; var p = {v: 'p', m: mk()}; t(o.m(p)); t(p.m(o));",
         "op po"},
        {"function mk() { return function () { @ var self = this; return function () { return self.v; }; }; }"
         "var o = {v: 'o', m: mk()}; var p = {v: 'p', m: mk()}; var go = o.m(); var gp = p.m(); t(go() + gp());",
         "op"},
        // `super` is that of the class where each one was found.
        {"function A() {} A.prototype.who = function () { return 'A'; }; function B() {}"
         "B.prototype.who = function () { return 'B'; }; function C() {} C.prototype = new A(); function D() {}"
         "D.prototype = new B(); function mk() { return function (o) { @ return super.who() + (o ? o.m() : ''); }; }"
         "C.prototype.m = mk(); D.prototype.m = mk(); var c = new C(); var d = new D(); t(c.m(d) + ' ' + d.m(c));",
         "AB BA"},
        {"function mk() { return function () { @ this.made = 1; }; } var f = mk(); var g = mk(); f.tag = 'F';"
         "f.prototype.w = 1; var x = new f(); var y = new g(); t(f.tag + ' ' + g.tag + ' ' + x.w + ' ' + y.w + ' ' +"
         "(f.prototype == g.prototype) + ' ' + y.made);",
         "F undefined 1 undefined false 1"},
        {"function mk(k) { return function (again) { @ f = null; var s = k; if (again) { s += mk('b')(false); }"
         "return s + k; }; } var f = mk('a'); t(f(true) + ' ' + f); f = mk('c'); t(f(false));",
         "abba null cc"},
    };
    for (const auto& [script, expected] : rows) {
        for (const char* reads : {"", "_global;"}) {
            std::string form = script;
            for (size_t at = form.find('@'); at != std::string::npos; at = form.find('@', at)) {
                form.replace(at, 1, reads);
            }
            ExpectTraces({{form.c_str(), expected}});
        }
    }
}

/// `@` in `script` replaced by `reads`.
std::string WithReads(std::string script, const char* reads) {
    for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at)) {
        script.replace(at, 1, reads);
    }
    return script;
}

// A function's call of one that needs only its registers runs the callee in the caller's own loop, once the callee has
// run once: the callee acts on the clip where it was defined, not the caller's, and a callee that makes its name give
// another function, or none, runs to its end and the calls after that find what the name gives. Each script runs with
// frames of registers only, and again with the general frame that a function gets when it reads `_global` (written
// `@`), which calls each function on its own.
TEST(ScriptLanguage, ACallInItsCallersLoopActsAsACallOfItsOwn) {
    for (const char* reads : {"", "_global;"}) {
        MovieWriter writer("loop");
        Timeline clip;
        clip.Add({writer.Box({0, 0, 10, 10}, kWhite)})
            .Run({WithReads("stop(); function s(n) { @ if (n > 0) { return s(n - 1) + n; } nextFrame(); nextFrame();"
                            "return _currentframe; }",
                            reads)})
            .NextFrame()
            .NextFrame();
        Timeline root;
        root.Add({writer.Sprite(clip, "Clip"), {}, "one"})
            .NextFrame()
            .Run({WithReads("var k = one.s; k(0); one.gotoAndStop(1); function f() { @ return k(2); }"
                            "trace(f() + ' ' + one._currentframe + ' ' + _currentframe);"
                            "function g(n) { @ if (n == 2) { g = function (m) { @ return 'new' + m; }; }"
                            "return n > 0 ? g(n - 1) + n : 'end'; } trace(g(4)); trace(g(4));"
                            "var h = function (n) { @ if (n == 1) { delete h; }"
                            "return n > 0 ? h(n - 1) + ':' + n : 'y'; }; h(0); function e() { @ return h(3) + ' ' + "
                            "typeof h; } trace(e()); stop();",
                            reads)});
        TestPlayer player;
        ASSERT_NE(player.add(writer.WriteMovie(root)), nullptr) << reads;
        EXPECT_EQ(player.update(3), "6 3 2 new1234 new4 undefined:1:2:3 undefined") << reads;
        EXPECT_EQ(player.output.take(), "") << reads;
    }
}

// After the first call, which reads the callee's code, the calls run in their caller's loop, where the callee's first
// slot held the call's first argument: however the body ends, its result takes that place.
TEST(ScriptLanguage, EveryEndOfABodyGivesItsResultWhereverItsCallRuns) {
// A loop that calls three times and joins what the calls give.
#define THRICE(call) \
    "function run() { var s = ''; for (var i = 0; i < 3; i++) { s += " call " + ' '; } return s; } t(run());"
    ExpectTraces({
        {"function none(x) { var y = x; } " THRICE("typeof none(i)"), "undefined undefined undefined "},
        {"var o = {v: 0, put: function (x) { this.v = x; }}; function run() { var s = ''; "
         "for (var i = 0; i < 3; i++) { s += o.put(i + 5) + ' '; } return s + o.v; } t(run());",
         "undefined undefined undefined 7"},
        {"function same(x, y) { return x; } " THRICE("same(i * 2, 'b')"), "0 2 4 "},
        {"function other(x, y) { return y; } " THRICE("other('a', i)"), "0 1 2 "},
        {"function sum(x, y) { return x + y; } " THRICE("sum(i, 10)"), "10 11 12 "},
        // Returned from inside a switch and from inside loops.
        {"function pick(n) { switch (n) { case 1: return 'one'; default: return 'n' + n; } } " THRICE("pick(i)"),
         "n0 one n2 "},
        {"function find(n) { for (var j = 1; j < 10; j++) { for (var k = 0; k < 10; k++) { "
         "if (j * k == n) { return j + ':' + k; } } } } " THRICE("find(i + 5) + ',' + typeof find(-1)"),
         "1:5,undefined 1:6,undefined 1:7,undefined "},
    });
#undef THRICE
}

// A call that passes one argument for each parameter, worked out or copied into the slots where a call leaves them,
// runs the callee's code on those slots once the callee has run once: what it gives, with its parameters assigned and
// read by code that the slots leave to the interpreter, in methods, closures and a native's calls, agrees with what
// the general frame gives, which a function gets when it reads `_global` (written `@`); so do calls of fewer or more.
TEST(ScriptLanguage, ACallOnItsArgumentsSlotsGivesWhatAGeneralCallGives) {
// A loop that calls three times and joins what the calls give.
#define THRICE(call) \
    "function run() { var s = ''; for (var i = 0; i < 3; i++) { s += " call " + ' '; } return s; } t(run());"
    for (const auto& [script, expected] : Cases{
             {"function f(a, b) { @ var x = a; a = a + b; return x + ':' + a + ':' + (b = b * 2) + ':' + b; } " THRICE(
                  "f(i + 1, i * 3)"),
              "1:1:0:0 2:5:6:6 3:9:12:12 "},
             {"function f(a) { @ return a + (a = 3) + a; } " THRICE("f(i * 10)"), "6 16 26 "},
             // `typeof` goes to the interpreter, and the slots take up the body after it.
             {"function w(o, n) { @ var r = typeof o; n = n * 10; return r + ':' + n + o.x; } var o = {x: 5}; " THRICE(
                  "w(o, i + 1)"),
              "object:105 object:205 object:305 "},
             // The member is missing, so its read goes to the interpreter, and the rest of the body with it.
             {"function m(o, n) { @ var x = o.missing; n = n + 1; return typeof x + n + typeof o; } var o = "
              "{}; " THRICE("m(o, i - 1)"),
              "undefined0object undefined1object undefined2object "},
             {"var o = {v: 1, add: function (a, b) { @ this.v = this.v + a * b; return this.v; }}; " THRICE(
                  "o.add(i + 1, 2)"),
              "3 7 13 "},
             {"function make(k) { return function (a, b) { @ k = k + a; return k * b; }; } var c = make(5); " THRICE(
                  "c(i, 2)"),
              "10 12 16 "},
             {"function d(n, s) { @ return n > 0 ? d(n - 1, s + n) : s; } " THRICE("d(i + 40, i)"), "820 862 905 "},
             {"function sorted(n) { var a = [3, 1, 2]; a.sort(function (x, y) { @ return minus(x * n, y * n); }); "
              "return a.join(''); } function minus(x, y) { @ return x - y; } " THRICE("sorted(1 - i)"),
              "123 312 321 "},
             {"function p(a, b) { @ return a + '/' + b; } " THRICE("p(i + 1) + p(i, i + 1, i + 2) + p(i * 2, i)"),
              "1/undefined0/10/0 2/undefined1/22/1 3/undefined2/34/2 "},
             // A body whose rest the interpreter runs and that ends without a result gives undefined, not an argument.
             {"var o = {}; function f(a, b) { @ var x = o.missing; b = 1; } " THRICE("typeof f(i, 'q')"),
              "undefined undefined undefined "},
             {"var o = {}; function f(a, b) { @ if (b) { var x = o.missing; } } " THRICE("typeof f(i, i == 1)"),
              "undefined undefined undefined "},
             // One register passed twice, and constants.
             {"function f(a, b) { @ a = a * 10; return a + ',' + b; } " THRICE("f(i, i) + f(2, 'x')"),
              "0,020,x 10,120,x 20,220,x "},
             // The same function entered again, from a getter, a setter and a native, while its call is live.
             {"var d = 0; var o = {}; o.addProperty('p', function () { return f(10, 20); }, null); function f(a, b) "
              "{ @ var r = a + b; if (d < 2) { d++; r = r + '|' + o.p; } return r + ':' + a + b; } " THRICE("f(i, 1)"),
              "1|30|30:1020:1020:01 2:11 3:21 "},
             {"var log = ''; var o = {}; o.addProperty('q', function () { return 0; }, function (v) { log += f(v, v); "
              "}); function f(a, b) { @ if (a < 5) { o.q = a + 5; } return a + '.' + b + ';'; } " THRICE(
                  "f(i, 'k') + log"),
              "0.k;5.5; 1.k;5.5;6.6; 2.k;5.5;6.6;7.7; "},
             {"function f(a, b) { @ return a > 0 ? f.call(null, a - 1, b + a) + ',' + a + b : b; } " THRICE(
                  "f(i + 1, 0)"),
              "1,10 3,12,20 6,15,23,30 "},
             // A recursion grows the machine's stack in the middle of the body, from a getter and from a native.
             {"function deep(n) { return n > 0 ? deep(n - 1) + 1 : 0; } var o = {}; o.addProperty('p', function () "
              "{ return deep(150); }, null); function f(a, b, c) { @ var v = o.p + deep.call(null, 160 + a); "
              "return a + b + c + v; } " THRICE("f(i, 'b', 'c')"),
              "0bc310 1bc311 2bc312 "},
         }) {
        for (const char* reads : {"", "_global;"}) {
            TestPlayer player;
            ASSERT_NE(player.add(Stage(WithReads(script, reads))), nullptr) << script << reads;
            EXPECT_EQ(player.update(), expected) << script << reads;
            EXPECT_EQ(player.output.take(), "") << script << reads;
            EXPECT_EQ(player.vm().stack().size(), ostrel::VM::kBaseStackSize) << script << reads;
        }
    }
#undef THRICE
}

// A parameter put into its register for the interpreter, where the slots leave a `typeof` to it, is not held there
// after the call: F, held by the call's argument only, goes, and its prototype, kept, loses its constructor. The
// array made first writes over the stack's values above its top, where the arguments lay.
TEST(ScriptLanguage, ACallOnItsArgumentsSlotsLetsGoOfWhatTheInterpreterRead) {
    TestPlayer player;
    ostrel::Content* movie = player.add(
        Stage("var p; function look(o, n) { return (typeof o).length + n; }"
              "function run() { var s = 0; for (var i = 0; i < 3; i++) { s += look(make(), i + 1); } return s; }"
              "function make() { var F = function () {}; F.x = 0; p = F.prototype; return F; }"
              "function held() { var a = [0, 0, 0, 0, 0, 0, 0, 0]; return typeof p.constructor; }" +
              Publish("run", "run") + Publish("held", "held")));
    ASSERT_NE(movie, nullptr);
    player.update();
    EXPECT_EQ(movie->call_variable("run").as_int(), 30);
    const ostrel::Value held = movie->call_variable("held");
    ASSERT_EQ(held.kind, ostrel::Value::Kind::String);
    EXPECT_STREQ(held.payload.text, "undefined");
    EXPECT_EQ(player.output.take(), "");
}

// A movie's functions run their own code after another movie with functions at the same places has gone, and beside
// one with the same script.
TEST(ScriptLanguage, FunctionsOfAnotherMovieRunTheirOwnCode) {
    TestPlayer player;
    ostrel::Content* first = player.add(Stage("function f() { return 'first'; } t(f());"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(player.update(), "first");
    player.context().remove_content(first);
    ASSERT_NE(player.add(Stage("function f() { return 'other'; } t(f());")), nullptr);
    ASSERT_NE(player.add(Stage("function f() { return 'other'; } t(f());")), nullptr);
    EXPECT_EQ(player.update(), "other other");
    EXPECT_EQ(player.output.take(), "");
}

// Each placed copy of a clip defines its own function from the same code, which sees that copy's variables.
TEST(ScriptLanguage, EachCopyOfAClipHasItsOwnFunctionOfTheSameCode) {
    MovieWriter writer("copies");
    Timeline clip;
    clip.Run(
        {"var me = this._name; function who(n) { return n > 0 ? me + _root[other].who(n - 1) : me; }"
         "var other = me == 'one' ? 'two' : 'one';"});
    Timeline root;
    root.Add({writer.Sprite(clip, "Clip"), {}, "one"})
        .Add({writer.Sprite(clip, "Clip"), {}, "two"})
        .NextFrame()
        .Run({"trace(one.who(0) + ' ' + two.who(0) + ' ' + one.who(3) + ' ' + two.who(2)); stop();"});
    TestPlayer player;
    ASSERT_NE(player.add(writer.WriteMovie(root)), nullptr);
    EXPECT_EQ(player.update(3), "one two onetwoonetwo twoonetwo");
    EXPECT_EQ(player.output.take(), "");
}

// A sort's compare function gives the same order whether its frame is the lean one or the general one, which it gets
// when it reads `_global`: whatever it returns, whether it changes the array or what holds it, sorts again inside,
// or stops the scripts.
TEST(ScriptLanguage, ASortsCompareFunctionWorksTheSameWithEitherFrame) {
    const std::pair<const char*, const char*> rows[] = {
        {"return x - y;", "1,2,3,5,8"},
        // Results that are not numbers are converted to integers, without running scripts: an object is 0.
        {"return String(x - y);", "1,2,3,5,8"},
        {"return x < y ? -0.5 : 1;", "5,3,8,1,2"},
        {"return x < y;", "5,3,8,1,2"},
        {"return;", "5,3,8,1,2"},
        {"return {valueOf: function () { return y - x; }};", "5,3,8,1,2"},
        // It is called with a null `this`.
        {"return typeof this == 'null' ? x - y : y - x;", "1,2,3,5,8"},
        // The array's only holder goes, the array is changed, and a sort of it runs inside the sort.
        {"holder = null; return x - y;", "1,2,3,5,8"},
        {"holder.a.push(9); return x - y;", "1,2,3,5,8"},
        {"if (depth++ == 0) { holder.a.sort(c); t('inner ' + holder.a); } return y - x;", "inner 8,5,3,2,1 8,5,3,2,1"},
    };
    for (const auto& [body, expected] : rows) {
        for (const char* reads : {"", "_global; "}) {
            const std::string script =
                std::string("var depth = 0; var holder = {a: [5, 3, 8, 1, 2]}; var c = function (x, y) { ") + reads +
                body + " }; t(holder.a.sort(c));";
            ExpectTraces({{script.c_str(), expected}});
        }
    }
}

TEST(ScriptLanguage, ASortStopsWithACompareFunctionThatStopsTheScripts) {
    for (const char* reads : {"", "_global; "}) {
        const std::string script = std::string("var a = [3, 1, 2]; t('before'); a.sort(function (x, y) { ") + reads +
                                   "while (true) {} }); t('after');";
        TestPlayer player;
        ASSERT_NE(player.add(Stage(script)), nullptr);
        EXPECT_EQ(player.update(), "before") << script;
        EXPECT_THAT(player.output.take(), testing::HasSubstr("runs too long")) << script;
        EXPECT_EQ(player.vm().stack().size(), ostrel::VM::kBaseStackSize) << script;
    }
}

// A native as the compare function.
TEST(ScriptLanguage, ASortTakesANativeCompareFunction) {
    ExpectTraces(
        {{"var a = [3, 1, 2]; a.sort(Math.max); t(a); a = [-3, -1, -2]; a.sort(Math.min); t(a);", "3,1,2 -2,-1,-3"}});
}

// A method call inside a function passes its arguments in order, from registers and constants alike, whether the
// call takes them from the stack or not.
TEST(ScriptLanguage, AMethodCallPassesItsArgumentsInOrder) {
    const std::string classes =
        "function C() {} C.prototype.m = function (a, b, c, d) { return a + '/' + b + '/' + c + '/' + d; };"
        "C.prototype.five = function (a, b, c, d, e) { return a + b + c + d + e; };"
        "C.prototype.same = function (p) { return p == this; };"
        "C.prototype.sum = function (n, total) { return n == 0 ? total : this.sum(n - 1, total + n); };"
        "C.prototype.none = function (a) { a = a + 1; };";
    const auto cases = {
        // Four, two and five arguments for four parameters.
        std::pair{"function run() { var o = new C(); var x = 'x'; var y = 2; return o.m(x, y, 'k', 4) + ' ' + "
                  "o.m(y, x) + ' ' + o.m(x, y, 'k', 4, 5); } t(run());",
                  "x/2/k/4 2/x/undefined/undefined x/2/k/4"},
        {"function run() { var o = new C(); var b = 'b'; return o.five('a', b, 'c', 'd', 'e') + o.m() + o.m(b + b, "
         "b); } t(run());",
         "abcdeundefined/undefined/undefined/undefinedbb/b/undefined/undefined"},
        // The receiver as its own argument, a method that calls itself with its own registers, and one that returns
        // nothing.
        {"function run() { var o = new C(); var p = new C(); return o.same(o) + ' ' + o.same(p) + ' ' + o.sum(4, 0) + "
         "' ' + o.none(1); } t(run());",
         "true false 10 undefined"},
    };
    for (const auto& [script, expected] : cases) {
        ExpectTraces({{(classes + script).c_str(), expected}});
    }
}

// What a function held goes with its last reference, also when a call of it has just returned: the scope in which
// it was made, and what only that scope holds, may not outlive it. A prototype's `constructor` does not keep the
// constructor alive, and shows whether it still is.
TEST(ScriptLanguage, AFunctionLetsGoOfItsScopeWhenItGoes) {
    ExpectTraces({
        {"var p; var g; function make() { return function () {}; } function outer() { var F = make(); p = "
         "F.prototype; g = function () { return typeof F; }; } outer(); var r = g(); g = null; "
         "t(r + ' ' + typeof p.constructor);",
         "function undefined"},
        // One call deeper, a method with `this` in a register, and the method deleted from its object.
        {"var p; var o = {}; function make() { return function () {}; } function outer() { var F = make(); p = "
         "F.prototype; o.m = function () { return this == o && typeof F; }; } function call() { return o.m(); } "
         "outer(); t(call()); delete o.m; t(typeof p.constructor);",
         "function undefined"},
    });
}

TEST(ScriptLanguage, NamesFileAndLineOfAMistake) {
    for (const auto& [script, message] : Cases{
             {"a = 1;\nb = 2\nc = 3;", "x.as:11: expected ';' before 'c'"},
             {"\n\nfor (k in o) {}", "x.as:12: the player has no 'in'"},
             {"#line 5 other\nbreak;", "other:5: there is no loop to leave"},
             {"1 = 2;", "x.as:10: this cannot be assigned"},
         }) {
        SymbolList symbols;
        try {
            CompileScript({script, "x.as", 10}, symbols);
            ADD_FAILURE() << script;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

// A call that removes the clip of the function that makes it ends the function's block there, and the function gives
// the call's result, which the step after the call would have dropped: by name and as a method, in a function's
// instructions and in the decoded code that takes over from the interpreter.
TEST(ScriptLanguage, ACallThatRemovesItsOwnClipEndsTheFunctionWithTheCallsResult) {
    const std::string kid =
        "var self = this; var gone = _root.gone; var owner = {go: gone};"
        "function named() { gone(self); return 'ran on'; } function method() { owner.go(self); return 'ran on'; }"
        // An object's sum is worked out by the interpreter, and the code after it runs as decoded code.
        "function namedAfter() { var o = self + 1; gone(self); return 'ran on'; }"
        "function methodAfter() { var o = self + 1; owner.go(self); return 'ran on'; }";
    const std::string root =
        std::string(kGone) +
        "var names = ['named', 'method', 'namedAfter', 'methodAfter']; var clips = [];"
        "for (var i = 0; i < names.length; i++) { clips.push(attachMovie('Kid', 'k' + i, i + 1)); }"
        "flash.external.ExternalInterface.addCallback('end', this, function () {"
        "for (var i = 0; i < names.length; i++) { var c = clips[i]; trace(c[names[i]]()); } });";
    EXPECT_EQ(TraceOfEnd(kid, root), "kept kept kept kept");
}

// A clip's function that recurses and then removes its clip ends every one of its calls there with the removing
// call's result, while the caller on another clip goes on; called again on the removed clip, it runs to its end.
TEST(ScriptLanguage, RemovingItsClipDeepInARecursionEndsEachOfTheClipsCalls) {
    const std::string kid =
        "var self = this; var gone = _root.gone;"
        "function k(n) { if (n > 0) { return k(n - 1) + '<'; } gone(self); return 'ran on'; }";
    const std::string root = std::string(kGone) +
                             "function r(c, n, m) { return m > 0 ? r(c, n, m - 1) + '.' : c.k(n) + ':' + c.k(n); }"
                             "var c; var calls = flash.external.ExternalInterface;"
                             "calls.addCallback('make', this, function () { c = attachMovie('Kid', 'k', 1); });"
                             "calls.addCallback('end', this, function (n, m) { trace(r(c, n, m)); });";
    TestPlayer player;
    ostrel::Content* movie = player.add(KidStage(kid, root));
    ASSERT_NE(movie, nullptr);
    player.update();
    // The clip's depth of calls, and the depth of the caller's calls around them.
    const std::tuple<int, int, std::string> cases[] = {{0, 0, "kept:ran on"},
                                                       {2, 1, "kept:ran on<<."},
                                                       {40, 3, "kept:ran on" + std::string(40, '<') + "..."},
                                                       {3, 40, "kept:ran on<<<" + std::string(40, '.')}};
    for (const auto& [n, m, expected] : cases) {
        movie->call_variable("make");
        player.update();
        movie->call_variable("end", n, m);
        EXPECT_EQ(player.update(), expected) << n << " " << m;
        EXPECT_EQ(player.output.take(), "");
    }
}

// A call that removes another clip leaves the caller's function running, whether the caller's own clip is on stage or
// was removed before: only the removal of the caller's clip by the call itself ends it.
TEST(ScriptLanguage, ACallThatRemovesAnotherClipLeavesTheFunctionRunning) {
    const std::string kid =
        "var self = this; var gone = _root.gone;"
        "function drop(c) { gone(c); return 'ran on'; } function dropBoth(c) { gone(c); gone(self); return 'ran on'; }";
    const std::string root =
        std::string(kGone) +
        "var a = attachMovie('Kid', 'a', 1); var b = attachMovie('Kid', 'b', 2); var c = attachMovie('Kid', 'c', 3);"
        "var d = attachMovie('Kid', 'd', 4); var e = attachMovie('Kid', 'e', 5);"
        // On stage, a removes b; removed, a removes c and goes on; d removes e and then itself, which ends it.
        "flash.external.ExternalInterface.addCallback('end', this, function () {"
        "trace(a.drop(b)); a.removeMovieClip(); trace(a.drop(c)); trace(d.dropBoth(e)); });";
    EXPECT_EQ(TraceOfEnd(kid, root), "ran on ran on kept");
}

// The same statements in a function, whose locals are registers and whose stack is slots, and in the timeline, where
// every step goes its general way: values that change places on the stack or in a register after being pushed, and
// comparisons that the interpreter works out for an object.
TEST(ScriptLanguage, AFunctionGivesWhatTheTimelineGivesForTheSameStatements) {
    for (const char* statements : {
             R"(var x = 1; r += x + (x = 5) + x; var i = 0; r += i++ + i++ + ++i; r += ' ' + i;)",
             R"(var a = 1; var b = 2; var c = a; a = b; b = c; r += a + ',' + b;)",
             R"(var o = {v: 1}; r += (o.v += 1); r += (o.v = o.v + 1); r += o.v++; r += ++o.v; r += o.v;)",
             R"(var a = [1, 2, 3]; var k = 1; a[k] = a[k] + 1; a[k] += 1; r += a + ' ' + (a[k] = a[k] + 1) + a[k]++;)",
             // A comparison by `>` or `<=` swaps its operands, here an object's member and a member, a constant or a
             // register, each way round, for a value and for a jump.
             R"(var o = {x: new Number(5), y: 3}; var n = 3; r += [o.x > o.y, o.x <= o.y, o.y > o.x, o.y <= o.x,
                o.x > 3, 3 > o.x, o.x > n, n > o.x, o.x <= n, n <= o.x];)",
             R"(var o = {x: new Number(5), y: 3}; if (o.x > o.y) r += 'gt'; if (o.x <= o.y) r += 'le';
                if (o.y > o.x) r += 'GT'; if (o.y <= o.x) r += 'LE'; if (o.x > 3) r += '3';)",
             // A loop's counter that its body makes an object, undefined or a float, and a bound made a text.
             R"(var n = 0; var once = true; for (var i = 0; i < 3; i++) { n++; if (i == 2 && once) { once = false;
                i = {}; } } r += n + ',' + i; once = true; for (var j = 0; j < 3; j++) { n++; if (j == 1 && once) {
                once = false; j = undefined; } } r += ' ' + n + ',' + j;)",
             R"(var n = 0; var bound = 5; for (var i = 0; i < bound; i++) { n++; if (i == 1) { i = 1.5; }
                if (i == 2) { bound = '4'; } } r += n + ',' + i + typeof i;
                for (var k = 5; k > -0.5; k--) { n++; } r += ' ' + n + ',' + k + ',' + 1 / k;)",
             // Integers past their ends, and zeros that a float would give a sign.
             R"(var a = 2147483647; var x = -3; r += [a + 1, a * 2, -a - 2, (-a - 1) % -1, 1 / (x * 0), -7 % 7,
                1 / (-7 % 7), 0.1 + 0.2, 1e38 * 10];)",
             // Texts that `-` and `*` read as numbers, beside numbers, texts and values that are neither.
             R"(var s = ['12abc', '', ' 7', '-0', '0x10', '1e3', 'abc', '16777217'];
                var o = [3, 1.5, '2', true, null, undefined, -0]; for (var i = 0; i < s.length; i++) {
                for (var j = 0; j < o.length; j++) { var a = s[i]; var b = o[j];
                r += [a - b, b - a, a * b, 1 / (a * b), a - a] + ';'; } })",
             // A member updated whose object and key are worked out once.
             R"(var c = 0; function k() { c++; return 'v'; } var o = {v: new Number(1)}; o[k()] += 1;
                var a = [new Number(1), 2]; var i = 0; a[i++] += 5; r += o.v + ' ' + c + ' ' + a + ' ' + i;)",
         }) {
        const std::string script =
            std::string("var r = ''; ") + statements + "; var general = r; function f() { var r = ''; " + statements +
            "; return r; } var fused = f(); t(fused == general ? 'same' : fused + ' / ' + general);";
        ExpectTraces({{script.c_str(), "same"}});
    }
}

TEST(BuiltIns, StringsAndArrays) {
    ExpectTraces({
        {"var s = 'abcdef'; t(s.charAt('0x2') + s.charAt(1.5)); t(s.slice(1, -1)); t(s.substring(4, 1));"
         "t(s.substr(1, -2)); t(s.lastIndexOf('')); t(s.indexOf('', 6)); t(s.toUpperCase());",
         "c bcde bcd bcde 6 -1 ABCDEF"},
        {"t('a,b'.split(',', 1)); t(','.split(',').length); t('abc'.split('', 2)); t(new String(5).length);"
         "t(String.fromCharCode(0x3042)); t('あ'.charCodeAt(0));",
         "a 1 a,b 1 あ -29"},
        {"var a = [1, 2, 3, 4]; t(a.slice(-2)); t(a.splice(1, 2, 9)); t(a.unshift(7, 8)); t(a.concat(5, [6]).join(''));"
         "t(a.shift() + a.pop()); a.length = -1; t(a.length); t(new Array(3.7).length);",
         "3,4 2,3 5 7819456 11 -1 3"},
        {"t([10, 9].sort()); t([10, 9].sort(Array.NUMERIC)); t([1, 1].sort(Array.UNIQUESORT));"
         "t([30, 10, 20].sort(Array.RETURNINDEXEDARRAY)); t([{k: 10}, {k: 9}].sortOn('k', Array.NUMERIC)[0].k);",
         "10,9 9,10 0 1,2,0 9"},
    });
}

TEST(BuiltIns, DatesAndGeometry) {
    ExpectTraces({
        {"var d = new Date(); t(d.getDay()); d.setTime(d.UTC(2012, 1, 29)); d.setUTCDate(30); t(d.getMonth());"
         "d.setTime(-1); t(d.getFullYear()); t(d.getHours()); t(new Date(99, 13, 2).getTime()); d.setYear(1e9);",
         "4 2 1969 23 949449600"},
        {"var m = new G.Matrix(2, 0, 0, 2, 10, 20); m.invert(); t(m.tx); m.concat(new G.Matrix(2, 0, 0, 2, 1));"
         "t(m.transformPoint(new G.Point(1, 1))); t(G.Point.distance(new G.Point(), new G.Point(3, 4)));",
         "-5 (x = -8, y = -19) 5"},
        {"var r = new G.Rectangle(0, 0, 10, 10); t(r.containsRectangle(r));"
         "t(r.intercetion(new G.Rectangle(10, 0, 5, 5)));",
         "false ( x = 10, y = 0, w = 0, h = 5 )"},
        {"var c = new Color(box); c.setTransform({ra: 50.9}); t(box.transform.colorTransform.redMultiplier * 256);"
         "c.setRGB(0x123456); t(c.getTransform().gb); t(new Color(label).getRGB());"
         "box.transform.matrix = new G.Matrix(1, 0, 0, 1, 8); t(box._x);",
         "130 52 0 8"},
    });
}

TEST(BuiltIns, ClipsAndTexts) {
    ExpectTraces({
        {"box._x = 2.07; box._alpha = 50; box.blendMode = 8; t(box._x); t(box._alpha); t(box.blendMode);"
         "t(_name); t(box._parent == _root); t(box.getDepth());",
         "2.05 50 add _level0 true -16383"},
        {"box.gotoAndStop('end'); t(box._currentframe); box.gotoAndStop(0); t(box._currentframe);"
         "box.nextFrame(); t(box._currentframe);",
         "3 3 1"},
        {"var b = box.duplicateMovieClip('b', 4); t(b._x); b.swapDepths(6); t(getInstanceAtDepth(6)._name);"
         "b.removeMovieClip(); t(getInstanceAtDepth(6)); t(attachMovie('None', 'n', 1));",
         "0 b undefined undefined"},
        {"label.text = 123; t(label.length); t(label.variable);", "3 null"},
    });
}

TEST(BuiltIns, HandlersHitTestsAndUnloading) {
    TestPlayer player;
    ostrel::Content* movie = player.add(Stage(R"(
        var twin = box.duplicateMovieClip('twin', 1);
        twin._x = 15;
        twin._y = 6;
        function tick() { t(box.hitTest(twin)); t(box.hitTest(15, 16)); t(box.hitTest(16, 16)); twin._x = 14; }
        onEnterFrame = tick;
        t(onEnterFrame == tick);
        flash.external.ExternalInterface.addCallback('end', this, function () {
            onEnterFrame = 5;
            twin.mark = 1;
            twin.onUnload = function () { t('unload'); };
            twin.unloadMovie();
            box.onEnterFrame = function () { t(twin._visible); t(twin.mark); t(twin._totalframes); };
        });)"));
    EXPECT_EQ(player.update(), "true");
    for (const char* expected : {"false true false", "true true false"}) {
        player.render();
        EXPECT_EQ(player.update(), expected);
    }
    movie->call_variable("end");
    EXPECT_EQ(player.update(), "unload false undefined 0");
}

// Every frame makes texts that nothing holds afterwards, as a clock on the screen does, and puts others where values
// stay: an array, a property under a made name, a text field, a new clip's name, a string object. After a million texts
// of lengths that do not change the player holds no more memory than after the first thousand frames, and the texts
// that stay are whole and are still the same symbols as the same texts made again.
TEST(BuiltIns, TextsThatNothingHoldsAreFreed) {
    TestPlayer player;
    ostrel::Content* movie = player.add(Stage(R"(
        var n = 0;
        var ring = [];
        var holder = {};
        var made;
        var shown;
        var wrapped;
        function clock(v) { return "+" + int(v / 1000) + "." + v % 1000; }
        onEnterFrame = function () {
            for (var i = 0; i < 10; i++) { shown = clock(100000 + (n * 10 + i) % 100000); }
            ring[n % 5] = "r" + n;
            holder["p" + n % 3] = "v" + n;
            label.text = "l" + n;
            made = createEmptyMovieClip("c" + n, 7);
            wrapped = new String("w" + n);
            n++;
        };
        flash.external.ExternalInterface.addCallback('check', this, function () {
            var last = n - 1;
            t(shown); t(ring.join()); t(holder["p" + last % 3]); t(label.text); t(made._name); t(wrapped);
            t(ring[last % 5] == "r" + last); t(this["c" + last] == made);
        });)"));
    const auto expected = [](int frames) {
        const int last = frames - 2;  // The first frame sets the handler up.
        const int value = 100000 + (10 * last + 9) % 100000;
        std::string ring;
        for (int slot = 0; slot < 5; ++slot) {
            ring += (slot != 0 ? "," : "") + ("r" + std::to_string(last - (last - slot) % 5));
        }
        const std::string frame = std::to_string(last);
        return "+" + std::to_string(value / 1000) + "." + std::to_string(value % 1000) + " " + ring + " v" + frame +
               " l" + frame + " c" + frame + " w" + frame + " true true";
    };
    constexpr int kWarmUp = 1000;
    constexpr int kFrames = 40000;
    player.update(kWarmUp);
    movie->call_variable("check");
    EXPECT_EQ(player.take_traces(), expected(kWarmUp));
    const long blocks = TestPlayer::live_blocks();
    const auto symbols = player.context().symbols().size();
    player.update(kFrames - kWarmUp);
    movie->call_variable("check");
    EXPECT_EQ(player.take_traces(), expected(kFrames));
    EXPECT_LE(player.context().symbols().size(), symbols + ostrel::SymbolTable::kTransientsPerCollection);
    EXPECT_EQ(TestPlayer::live_blocks(), blocks);
    EXPECT_EQ(player.output.take(), "");
}

// Each frame makes enough texts that nothing holds for the symbol table to be collected after it, and so the
// records of freed texts serve the next ones at once. Texts made in the first frame and put where the player keeps
// values of every kind must come through thousands of such collections whole, and stay the same symbols as the same
// texts made again: as property names they still find their properties.
TEST(BuiltIns, MadeTextsOutliveEveryCollectionWhereverTheyAreHeld) {
    TestPlayer player;
    ostrel::Content* movie = player.add(Stage(R"(
        var n = 0;
        var junk;
        var first = 1000;
        function made(tag) { return tag + (first + 0); }
        function keeper() { var s = made("closed"); return function () { return s + this.tag; }; }
        function passed(given) { return function () { return given; }; }
        var kept = {};
        onEnterFrame = function () {
            for (var i = 0; i < 80; i++) { junk = "j" + (n * 100 + i); }
            if (n == 0) {
                kept.list = [made("element")];
                kept[made("key")] = made("value");
                kept.addProperty(made("accessor"), function () { return made("got"); }, null);
                kept.closure = keeper();
                kept.closure.tag = made("tag");
                kept.wrapped = new String(made("wrapped"));
                kept.argument = passed(made("argument"));
                box.duplicateMovieClip(made("twin"), 5);
                _global.far = made("global");
                label.text = made("shown");
                label.variable = made("bound");
                kept.clip = attachMovie("Box", made("attached"), 3);
                box.createEmptyMovieClip(made("empty"), 4);
                Object.prototype[made("inherited")] = made("everywhere");
                Key.addListener({text: made("listener"), onKeyDown: function () { t(this.text); }});
            }
            n++;
        };
        flash.external.ExternalInterface.addCallback('check', this, function () {
            t(kept.list[0]); t(kept[made("key")]); t(kept[made("accessor")]); t(kept.closure.call(kept.closure));
            t(kept.wrapped); t(kept.argument()); t(this[made("twin")]._name); t(_global.far);
            t(label.variable); t(label.text); t(kept.clip._name); t(this[made("attached")] == kept.clip);
            t(box[made("empty")]._name); t({}[made("inherited")]);
        });)"));
    player.update(2);
    const auto frames = [&](int count) {
        player.update(count);
        movie->call_variable("check");
        return player.take_traces();
    };
    constexpr const char* kExpected =
        "element1000 value1000 got1000 closed1000tag1000 wrapped1000 argument1000 twin1000 global1000 "
        "bound1000 shown1000 attached1000 true empty1000 everywhere1000";
    EXPECT_EQ(frames(1), kExpected);
    const auto symbols = player.context().symbols().size();
    EXPECT_EQ(frames(3000), kExpected);
    // No more than the texts of a frame or two besides.
    EXPECT_LE(player.context().symbols().size(), symbols + 200);
    player.keys.down = {13};
    player.context().key_down();
    EXPECT_EQ(player.take_traces(), "listener1000");
    EXPECT_EQ(player.output.take(), "");
}

// A movie loaded into a clip puts texts that it made where the movie that loaded it keeps them, and is unloaded; the
// collections that follow pass over the unloaded movie and leave the texts whole.
TEST(BuiltIns, TextsOfAnUnloadedMovieStayWhereTheyWereKept) {
    TestPlayer player;
    ostrel::Content* movie = player.add(Stage(R"(
        var n = 0;
        var junk;
        box.loadMovie("child");
        onEnterFrame = function () {
            for (var i = 0; i < 80; i++) { junk = "j" + (n * 100 + i); }
            n++;
        };
        flash.external.ExternalInterface.addCallback('unload', this, function () { box.unloadMovie(); });
        flash.external.ExternalInterface.addCallback('check', this, function () {
            t(_global.given); t(box.shown.text);
        });)"));
    player.update();
    MovieWriter child("child");
    Timeline root;
    root.Add({child.DynamicText({.text = "x"}), {}, "shown"})
        .Run({"var first = 1000; shown.text = 'shown' + first; _global.given = 'given' + first;"});
    player.loader.request->on_loaded(player.create_unlisted(child.WriteMovie(root)), 1, 1);
    player.update(3);
    movie->call_variable("check");
    EXPECT_EQ(player.take_traces(), "given1000 shown1000");
    movie->call_variable("unload");
    player.update(100);
    movie->call_variable("check");
    EXPECT_EQ(player.take_traces(), "given1000 undefined");
    EXPECT_EQ(player.output.take(), "");
}

TEST(BuiltIns, ADateKeepsLocalTimeByTheClock) {
    struct EasternClock : ostrel::abstract::Clock {
        ostrel::si32 timezone_offset(std::int64_t /*time*/) override { return 9 * 60; }
        std::int64_t now() override { return 20 * 3600; }
        void format(std::int64_t time, ostrel::String& text) override { text = std::to_string(time).c_str(); }
    } clock;
    TestPlayer player;
    player.context().clock = &clock;
    player.add(Stage(R"(
        var d = new Date(); t(d.getDate()); t(d.getHours()); t(d.getUTCDate()); t(d.getTimezoneOffset());
        t(d.setDate(3)); t(d.setHours(9)); t(d.setUTCHours(1, 2)); t(new Date(d)); t(d.setMinutes('x'));)"));
    EXPECT_EQ(player.update(), "2 5 1 540 158400 172800 176520 176520 x");
    EXPECT_EQ(player.output.take(), "Argument Error: func Date_set_minutes, type si32, variable value, number 1\n");
}

TEST(BuiltIns, AWrongArgumentIsReportedAndBecomesTheResult) {
    TestPlayer player;
    player.add(Stage("t(Key.isDown('x')); new G.Matrix().concat(new G.Point());"));
    EXPECT_EQ(player.update(), "x");
    EXPECT_EQ(player.output.take(),
              "Argument Error: func is_down, type si32, variable code, number 1\n"
              "Argument Error: func Matrix_concat, type as20::Matrix*, variable arg1, number 1\n");
}

TEST(BuiltIns, SoundsKeysAndLoadsReachThePlatform) {
    TestPlayer player;
    player.add(Stage(R"(
        var s = new Sound(); s.start(); s.attachSound('horn'); s.start(0, 65539); s.stop('horn'); s.stop();
        var l = {onKeyDown: function () { t(Key.isDown(Key.ENTER)); Key.removeListener(this); },
                 onLoadStart: function (c) { t('start'); }, onLoadProgress: function (c, a, b) { t(a + '/' + b); },
                 onLoadComplete: function () { t('complete'); }, onLoadInit: function (c) { t(c._name); },
                 onLoadError: function (c, code) { t(code); }};
        Key.addListener(l); Key.addListener(l);
        var loader = new MovieClipLoader(); loader.addListener(l);
        loader.loadClip('x', this); loader.loadClip('x', box);)"));
    EXPECT_EQ(player.update(), "URLNotFound start");
    EXPECT_EQ(player.sounds.calls, (std::vector<std::string>{"play 0 x3", "stop 0", "stop_all"}));

    player.keys.down = {13};
    player.context().key_down();
    player.context().key_down();
    EXPECT_EQ(player.take_traces(), "true");

    player.loader.request->on_loaded(player.create_unlisted(MovieWriter("empty").WriteMovie({})), 4, 4);
    EXPECT_EQ(player.update(2), "4/4 complete box");
}

TEST(WrittenMovies, AButtonChangesItsFaceRunsItsActionAndSounds) {
    MovieWriter writer("button");
    const ostrel::Rectangle area{0, 0, 10, 10};
    const Character up = writer.Picture(1, area);
    const Character down =
        writer.Sprite(Timeline().Add({writer.Picture(2, area)}).Play(writer.AddSound("click", 2, 5)));
    const Character button = writer.Button({up, up, down, area, {{ostrel::kOnPress, {"trace('press');"}}}});
    Timeline root;
    root.Add({button, {}, "b"}).Run({"b.onRelease = function () { trace('release'); };"});
    TestPlayer player;
    player.add(writer.WriteMovie(root));
    player.update();
    player.render();

    for (const auto& [releaseX, traces] : {std::pair{5.0F, "press release"}, {50.0F, "press"}}) {
        player.context().mouse_move(5, 5);
        player.context().mouse_down();
        EXPECT_EQ(player.render().at(0), "image 2 at 0,0");
        player.context().mouse_move(releaseX, 5);
        player.context().mouse_up();
        EXPECT_EQ(player.update(), traces);
    }
    EXPECT_EQ(player.sounds.calls.size(), 2U);
}

TEST(WrittenMovies, SeekingOverAKeyframeGivesWhatPlayingGivesAndKeepsClips) {
    MovieWriter writer("seek");
    const Character shape = writer.Picture(1, {0, 0, 10, 10});
    Timeline root;
    root.Place(0, {writer.Sprite(Timeline().Add({shape})), {}, "kept"}).Place(1, {shape}).Run({R"(
        kept.mark = 7;
        flash.external.ExternalInterface.addCallback('seek', this, function (n) { gotoAndStop(n); return kept.mark; });)"});
    root.NextFrame().Move(0, At(3, 4)).Remove(1).NextFrame().Keyframe().Place(2, {shape, At(9, 9)}).NextFrame();
    TestPlayer player;
    ostrel::Content* movie = player.add(writer.WriteMovie(root));
    player.update(3);
    const auto played = player.render();
    EXPECT_EQ(played, (std::vector<std::string>{"image 1 at 3,4", "image 1 at 9,9"}));
    player.update();
    EXPECT_EQ(movie->call_variable("seek", 3).as_int(), 7);
    EXPECT_EQ(player.render(), played);
}

TEST(WrittenMovies, AnImageFillIsMarkedOpaqueWhiteOnlyWhereNoFilteredSampleCanReadAnyOtherTexel) {
    // White and opaque but for one texel on the right edge, in the fourth row.
    constexpr int kSize = 16;
    constexpr float kTexel = 1.0F / kSize;
    const tools::Color kWhiteTexel{255, 255, 255, 255};
    const tools::Image odd(kSize, kSize, [](int x, int y) {
        return x == kSize - 1 && y == 3 ? tools::Color{255, 255, 255, 254} : tools::Color{255, 255, 255, 255};
    });
    const struct {
        const char* what;
        ostrel::Rectangle texture;
        bool marked;
    } kCases[] = {
        {"the left half", {0, 0, 0.5F, 1}, true},
        {"up to the odd texel's column, which the last pixels' filter reads", {0, 0, 1 - kTexel, 1}, false},
        {"beyond the right edge, clamped to the odd texel's column", {1, 0, 2, 0.5F}, false},
        {"beyond the right edge but below the odd texel's row", {1, 0.5F, 2, 1}, true},
        {"far beyond the right edge, clamped to the odd texel's column", {1e30F, 0, 2e30F, 0.5F}, false},
        {"far beyond the left edge", {-2e30F, 0, -1e30F, 1}, true},
        {"a coordinate that is no number", {0, 0, std::numeric_limits<float>::quiet_NaN(), 1}, false},
    };
    MovieWriter writer("marks");
    const std::uint32_t image = writer.AddImage("odd.tga", odd);
    const std::uint32_t faint = writer.AddImage("faint.tga", tools::Image(4, 4, tools::Color{255, 255, 255, 254}));
    const std::uint32_t tinted = writer.AddImage("tinted.tga", tools::Image(4, 4, tools::Color{254, 255, 255, 255}));
    const std::uint32_t white = writer.AddImage("white.tga", tools::Image(4, 4, kWhiteTexel));
    Timeline root;
    float x = 0;
    for (const auto& row : kCases) {
        root.Add({writer.Shape({{QuadOf({0, 0, 10, 10}, row.texture), image}}), At(x, 0)});
        x += 10;
    }
    for (const std::uint32_t plain : {faint, tinted, white}) {
        root.Add({writer.Picture(plain, {0, 0, 10, 10}), At(x, 0)});
        x += 10;
    }
    TestPlayer player;
    player.add(writer.WriteMovie(root));
    player.update();
    const auto lines = player.render();
    ASSERT_EQ(lines.size(), std::size(kCases) + 3);
    for (size_t index = 0; index < std::size(kCases); ++index) {
        EXPECT_EQ(lines[index].ends_with(" opaque white"), kCases[index].marked) << kCases[index].what;
    }
    const size_t plain = std::size(kCases);
    EXPECT_FALSE(lines[plain].ends_with(" opaque white")) << "alpha 254";
    EXPECT_FALSE(lines[plain + 1].ends_with(" opaque white")) << "red 254";
    EXPECT_TRUE(lines[plain + 2].ends_with(" opaque white")) << "all white";
}

TEST(WrittenMovies, APictureIsMarkedAVerticalFadeOnlyWhereEveryTexelIsTheRampsOwn) {
    const auto ramp = [](int rows) {
        return [rows](int /*x*/, int y) {
            const double opacity = (rows - 0.5 - y) / rows;
            return tools::Color{255, 255, 255, static_cast<std::uint8_t>(std::lround(opacity * 255))};
        };
    };
    const auto changed = [&](int rows, int atX, int atY, tools::Color (*change)(tools::Color)) {
        return tools::Image(4, rows, [=](int x, int y) {
            const tools::Color texel = ramp(rows)(x, y);
            return x == atX && y == atY ? change(texel) : texel;
        });
    };
    const struct {
        const char* what;
        tools::Image image;
        bool marked;
    } kCases[] = {
        {"64 rows", tools::Image(64, 64, ramp(64)), true},
        {"an odd number of rows, one column", tools::Image(1, 7, ramp(7)), true},
        {"one texel a step fainter", changed(64, 3, 40, [](tools::Color c) { return c.a -= 1, c; }), false},
        {"one texel not white", changed(64, 0, 0, [](tools::Color c) { return c.b = 254, c; }), false},
        {"clear at the top", tools::Image(4, 64, [&](int x, int y) { return ramp(64)(x, 63 - y); }), false},
        {"opaque white", tools::Image(4, 4, tools::Color{255, 255, 255, 255}), false},
    };
    MovieWriter writer("fades");
    Timeline root;
    float x = 0;
    for (const auto& row : kCases) {
        root.Add(
            {writer.Picture(writer.AddImage(std::string(row.what) + ".tga", row.image), {0, 0, 10, 10}), At(x, 0)});
        x += 10;
    }
    TestPlayer player;
    player.add(writer.WriteMovie(root));
    player.update();
    const auto lines = player.render();
    ASSERT_EQ(lines.size(), std::size(kCases));
    for (size_t index = 0; index < std::size(kCases); ++index) {
        EXPECT_EQ(lines[index].ends_with(" vertical fade"), kCases[index].marked) << kCases[index].what;
    }
}

}  // namespace
