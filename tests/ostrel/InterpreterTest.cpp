#include <gmock/gmock.h>

#include "ostrel/Script/VM.h"
#include "tests/ostrel/Support/TestPlayer.h"

namespace ostrel::test {
namespace {

using testing::HasSubstr;

struct Case {
    std::string listing;
    std::string traces;
    std::string report = "";  ///< Part of the debug output; empty when there must be none.
};

void expect_all(std::initializer_list<Case> cases) {
    for (const Case& row : cases) {
        SCOPED_TRACE(row.listing);
        TestPlayer player;
        EXPECT_EQ(player.run(row.listing), row.traces);
        const std::string output = player.output.take();
        EXPECT_EQ(output.empty(), row.report.empty()) << output;
        EXPECT_THAT(output, HasSubstr(row.report));
        EXPECT_EQ(player.vm().stack().size(), VM::kBaseStackSize);
    }
}

TEST(Interpreter, ReadsHandWrittenBytes) {
    expect_all({
        // Push 7, a skipped type byte, undefined and null.
        {"#96,08,00,07,07,00,00,00,2A,03,02 #26,26,26", "null undefined 7"},
        // A float, a double, and symbol 1 in its three forms.
        {"'one' Pop #96,16,00,01,00,00,C0,3F,06,00,00,00,00,00,00,04,40,00,01,00,08,01,09,01,00 #26,26,26,26,26",
         "one one one 2.5 1.5"},
        // A jump over a Trace, and a ConstantPool.
        {"1 2 #99,02,00,01,00,26 #88,02,00,FF,FF #17,26", "1"},
        // DefineFunction2 with one parameter in register 1, whose body returns it doubled; called through undefined.
        {"21 1 #8E,0C,00,00,00,01,00,02,2A,00,01,00,00,08,00 #96,02,00,04,01,4C,47,3E undefined #52,26", "42"},
        // Its sum duplicated before the return, so that the result lies below the top and the end must move it up.
        {"21 1 #8E,0C,00,00,00,01,00,02,2A,00,01,00,00,0D,00 #96,02,00,04,01,96,02,00,04,01,47,4C,3E undefined #52,26",
         "42"},
    });
}

TEST(Interpreter, Arithmetic) {
    expect_all({
        {"7 2 Add Trace 7 2 Subtract Trace 7 2 Multiply Trace 7 2 Divide Trace", "9 5 14 3.5"},
        {"7 2 Modulo Trace -7 2 Modulo Trace 7.5 2 Modulo Trace", "1 -1 1.5"},
        {"7 0 Modulo Trace -2147483648 -1 Modulo Trace 1 0 Divide Trace", "NaN 0 Infinity"},
        {"2147483647 1 Add Trace 2147483647 Increment Trace", "-2147483648 -2147483648"},
        {"123456789 Trace 123456789 1 Divide Trace 1e10 Trace 0.1 Trace", "123456789 1.234568e+08 1e+10 0.1"},
        {"'1' 2 Add Trace '1' 2 Add2 Trace true true Add2 Trace undefined 1 Add2 Trace", "3 12 2 NaN"},
        {"5 1 'Number' NewObject 2 Add2 Trace", "7"},
        {"'1.5' Increment Trace null Increment Trace true Decrement Trace", "2.5 1 -1"},
        {"-1 0 BitURShift Trace -1 1 BitURShift Trace -8 33 BitRShift Trace 1 31 BitLShift Trace",
         "-1 2147483647 -4 -2147483648"},
        {"6 3 BitAnd Trace 6 3 BitOr Trace 6 3 BitXor Trace", "2 7 5"},
        {"1 RandomNumber Trace -5 RandomNumber Trace 3 RandomNumber 3 Less2 Trace", "0 0 true"},
    });
}

TEST(Interpreter, ComparisonsAndLogic) {
    expect_all({
        {"null undefined Equals2 Trace true 1 Equals2 Trace '1' 1 Equals2 Trace", "false false true"},
        {"5 1 'Number' NewObject 5 Equals2 Trace 5 1 'Number' NewObject 5 Equals Trace", "true false"},
        {"1 1.0 StrictEquals Trace '1' 1 StrictEquals Trace $NaN $NaN Equals Trace", "true false false"},
        {"$NaN 1 Less2 Trace '10' '9' Less2 Trace '10' 9 Less2 Trace $Math 1 Less2 Trace",
         "undefined true false false"},
        {"undefined null Less Trace undefined null Greater Trace 10 '9' Less Trace 2 1.5 Greater Trace",
         "false true true true"},
        {"'a' 'b' StringLess Trace 'a' 'b' StringGreater Trace 1 '1' StringEquals Trace", "true false true"},
        {"1 '' And Trace 0 '0' Or Trace $NaN Not Trace", "false true false"},
        {"0 StoreRegister:1 Pop @top r1 Trace r1 Increment StoreRegister:1 3 Less2 If:top r9 Trace", "0 1 2 undefined"},
        {"1 2 StackSwap Trace PushDuplicate Trace Trace", "1 2 2"},
    });
}

// A loop's counting and its test are taken as one step each; they must do what the separate actions do.
TEST(Interpreter, CountingAndTestingRegisters) {
    const std::string count1 = " r1 Increment StoreRegister:1 Pop r1 Trace";
    expect_all({
        {"2147483646 StoreRegister:1 Pop" + count1 + count1, "2147483647 -2147483648"},
        {"1.5 StoreRegister:1 Pop" + count1 + " '1' StoreRegister:1 Pop" + count1, "2.5 2"},
        {"r7 Increment StoreRegister:7 Pop r7 Trace", "1"},
        {"0 StoreRegister:1 Pop 3 StoreRegister:2 Pop @top r1 Trace r1 Increment StoreRegister:1 Pop r1 r2 Less2 "
         "If:top",
         "0 1 2"},
        {"4 StoreRegister:1 Pop 4 StoreRegister:2 Pop r1 r2 Greater If:more 'not more' Trace @more "
         "r1 r2 Equals2 If:same 'different' Trace @same 'same' Trace",
         "not more same"},
        {"0.5 StoreRegister:1 Pop 1 StoreRegister:2 Pop r1 r2 Less2 If:less 'no' Trace @less 'less' Trace", "less"},
        // As floats the two are equal.
        {"16777216 StoreRegister:1 Pop 16777217 StoreRegister:2 Pop r1 r2 Less2 If:less 'same' Trace @less", "same"},
        {"1 StoreRegister:1 Pop r1 r9 Less2 If:less 'no' Trace @less", "no"},
    });
}

/// A function's body runs from its decoded form, which takes several records as one step where it can and leaves the
/// rest to the general actions; as a timeline's code it runs from the bytes. Each listing must trace and report the
/// same both ways.
TEST(Interpreter, AFunctionRunsItsBodyAsATimelineRunsIt) {
    const std::string object = "0 InitObject StoreRegister:1 Pop ";
    const Case cases[] = {
        // A member updated by a sum or difference: an integer, a float, a text, a member that is not there.
        {object + "r1 'v' 1 SetMember r1 'v' r1 'v' GetMember 2 Add2 SetMember r1 'v' r1 'v' GetMember 5 Subtract "
                  "SetMember r1 .v Trace",
         "-2"},
        {object + "r1 'v' 1.5 SetMember r1 'v' r1 'v' GetMember 2 Add2 SetMember r1 .v Trace", "3.5"},
        {object + "r1 'v' 'a' SetMember r1 'v' r1 'v' GetMember 2 Add2 SetMember r1 .v Trace", "a2"},
        {object + "r1 'v' r1 'v' GetMember 1 Add2 SetMember r1 .v Trace", "NaN"},
        // A jump onto the GetMember of a Push and a GetMember that run as one step.
        {object + "r1 'v' 7 SetMember r1 'v' Jump:get 1 2 r1 'v' @get GetMember Trace", "7"},
        // Two values swapped, of which one or both were worked out, and then taken by the interpreter.
        {object + "r1 'a' 1 SetMember r1 'b' 2 SetMember r1 .a r1 .b StackSwap Trace Trace r1 .a 7 StackSwap Trace "
                  "Trace 7 r1 .a StackSwap Trace Trace",
         "1 2 1 7 7 1"},
        // A jump into the middle of a Push, whose bytes then run as PushDuplicate, Trace, Pop and End, and records
        // reached with two depths of the stack.
        {"'m' #99,02,00,04,00 #96,05,00,07,4C,26,17,00 'end' Trace", "m"},
        {"0 If:merge 5 @merge 'x' Trace Trace 1 If:again 7 @again 'y' Trace", "x 5 y"},
        // Counting and comparing registers that do not hold integers.
        {"0.5 StoreRegister:1 Pop @top r1 Trace r1 Increment StoreRegister:1 Pop r1 3 Less2 If:top", "0.5 1.5 2.5"},
        {"'1' StoreRegister:1 Pop r1 Increment StoreRegister:1 Pop r1 Trace", "2"},
        {"5 StoreRegister:1 Pop r1 Increment StoreRegister:2 Pop r1 Trace r2 Trace", "5 6"},
        {"0.5 StoreRegister:1 Pop r1 0.5 Equals2 If:same 'no' Trace @same 'same' Trace", "same"},
        {"1 StoreRegister:1 Pop r1 r9 Less2 If:less 'no' Trace @less", "no"},
        // A method that is a native, and one that is not a function.
        {"0 InitArray StoreRegister:1 Pop 3 1 r1 .push() Pop r1 Trace", "3"},
        {object + "r1 'f' 5 SetMember 0 r1 .f() Trace", "undefined"},
        // More arguments than the stack holds, their count pushed with the object and the name, or before them.
        {object + "r1 'f' function2:():0x2A { } SetMember 11 r1 .f()", "", "the stack underflows"},
        {object + "r1 'f' function2:():0x2A { } SetMember 11 StoreRegister:2 r1 .f()", "", "the stack underflows"},
        {object + "r1 'f' function2:():0x2A { } SetMember 11 r1 StoreRegister:2 .f()", "", "the stack underflows"},
        {object + "r1 'f' function2:():0x2A { } SetMember 11 StoreRegister:2 Pop r2 r1 .f()", "",
         "the stack underflows"},
        {object + "r1 'f' function2:(r1):0x2A { r1 Trace } SetMember 7 1 r1 .f() Pop", "7"},
        // A method whose own code calls a function value, which gets the method's `this`.
        {object + "function2:g():0x29 { r1 .v Return } r1 'v' 7 SetMember r1 'f' function2:():0x2A { 0 $g undefined "
                  "#52 Trace } SetMember 0 r1 .f() Pop",
         "7"},
        // A method with `this` in register 1 called with as many arguments as it has parameters, more, fewer, and
        // more than the push can hand over without the stack.
        {object + "r1 'n' 'N' SetMember r1 'f' function2:(r2,r3,r4,r5):0x29 { r2 r3 Add2 r4 Add2 r5 Add2 r1 .n Add2 "
                  "Return } SetMember 'd' 'c' 'b' 'a' 4 r1 .f() Trace 'e' 'd' 'c' 'b' 'a' 5 r1 .f() Trace "
                  "'b' 'a' 2 r1 .f() Trace 0 r1 .f() Trace",
         "abcdN abcdN abundefinedundefinedN NaNN"},
        // The receiver as its own argument, and the result stored over the receiver's register.
        {object + "r1 'f' function2:(r2,r3):0x29 { r1 r2 Equals2 Trace r3 r1 Equals2 Return } SetMember "
                  "r1 r1 2 r1 .f() StoreRegister:1 Pop r1 Trace",
         "true true"},
        // A count that does not match the values the push gives: the extra ones stay below the result.
        {object + "r1 'f' function2:(r2):0x29 { r2 Return } SetMember 'b' 'a' 1 r1 .f() Trace Trace "
                  "'a' 0 r1 .f() Trace Trace",
         "a b undefined a"},
        // Calls of itself through a native, a body that fills more stack than there was, and broken bodies.
        {object + "r1 'f' function2:(r2):0x29 { r2 Trace r2 Not If:end r2 Decrement r1 2 r1 .f .call() Pop @end } "
                  "SetMember 3 1 r1 .f() Pop",
         "3 2 1 0"},
        {object + "r1 'f' function2:(r2):0x29 { 0 StoreRegister:3 Pop @top r2 r3 Increment StoreRegister:3 Pop r3 "
                  "200 Less2 If:top r3 Return } SetMember 'x' 1 r1 .f() Trace 'after' Trace",
         "200 after"},
        {object + "r1 'f' function2:(r2):0x29 { r2 Trace 1 #99,02,00,00,F0 } SetMember 'x' 1 r1 .f() 'after' Trace",
         "x after", "a jump leaves its block"},
        {object + "r1 'f' function2:(r2):0x29 { @again Jump:again } SetMember 'x' 1 r1 .f() 'after' Trace", "",
         "it runs too long"},
        // Broken code, and a loop that does not end.
        {"1 Trace @again Pop Jump:again", "1", "the stack underflows"},
        {"#96,03,00,07,01,02 1 Trace", "", "a record is cut short"},
        {"1 #99,02,00,00,F0", "", "a jump leaves its block"},
        {"@again Jump:again", "", "it runs too long"},
    };
    for (const Case& row : cases) {
        for (const std::string& listing : {row.listing, "function2:f():0x2A { " + row.listing + " } 0 f() Pop"}) {
            SCOPED_TRACE(listing);
            TestPlayer player;
            EXPECT_EQ(player.run(listing), row.traces);
            const std::string output = player.output.take();
            EXPECT_EQ(output.empty(), row.report.empty()) << output;
            EXPECT_THAT(output, HasSubstr(row.report));
            EXPECT_EQ(player.vm().stack().size(), VM::kBaseStackSize);
        }
    }
}

/// A function whose parameters all have registers, and that asks for nothing or for `this` in register 1, gets a frame
/// of registers only; with one more parameter in a register beyond its file it gets the general set-up. The body never
/// reads that one, so both must trace and report the same.
TEST(Interpreter, AFunctionsFrameIsTheSameWithOrWithoutTheGeneralSetUp) {
    struct Row {
        std::string parameters;
        std::string flags;
        std::string body;
        std::string call;  ///< Pushes the arguments, their count and calls `f`.
        std::string traces;
        std::string report = "";
    };
    const std::string method = " 'f' $f 1 InitObject .f()";
    const std::string calls_g_on_an_object = "function2:g():0x29 { r1 .v Return } 0 'v' 7 'f' $f 2 InitObject .f()";
    std::string long_code;
    while (long_code.size() < 5000) {
        long_code += "1 Pop ";
    }
    const Row rows[] = {
        // Fewer arguments than parameters, and more.
        {"r1,r2,r3", "0x2A", "r1 Trace r2 Trace r3 Trace", "'a' 1 f()", "a undefined undefined"},
        {"r2,r4", "0x2A", "r2 Trace r4 Trace r3 Trace", "'c' 'b' 'a' 3 f()", "a b null"},
        {"", "0x2A", "r1 Trace", "'a' 1 f()", "null"},
        // The same register twice: the later parameter wins.
        {"r2,r2", "0x2A", "r2 Trace", "'b' 'a' 2 f()", "b"},
        {"r2,r2", "0x2A", "r2 Trace", "'b' null 2 f()", "b"},
        {"r2,r2", "0x2A", "r2 Trace", "null 'a' 2 f()", "null"},
        {"r2,r2", "0x2A", "r2 TypeOf Trace", "null 1 f()", "undefined"},
        {"r2,r3,r2", "0x2A", "r2 Trace r3 Trace", "'c' 'b' 0 InitObject 3 f()", "c b"},
        // `this` in register 1 takes the place of a parameter there: an object, the timeline's clip, another object.
        {"r1,r2", "0x29", "r1 Trace r2 Trace", "'y' 'x' 2" + method, "[object Object] y"},
        {"r2", "0x29", "r1 Trace r2 Trace", "'x' 1 f()", "_level0 x"},
        {"r2", "0x29", "r1 .n Trace r2 Trace", "'x' 'n' 7 1 InitObject 2 $f .call()", "7 x"},
        // No flags, and plain flags: the timeline's `this` shows through.
        {"r1", "0", "r1 Trace $this Trace", "5 1 f()", "5 _level0"},
        {"r1", "0x2A", "$this Trace", "5 1" + method, "_level0"},
        // A function value called through an undefined method name gets the frame's `this`, also where that call
        // is reached only by a jump into the bytes of a Push, by the end of a With or a function body that lies
        // inside a Push, or lies beyond the longest code that is read for its records.
        {"", "0x2A", "0 $g undefined #52 Trace", calls_g_on_an_object, "7"},
        {"", "0x2A", "0 $g undefined #99,02,00,04,00 #96,05,00,07,52,26,00,00", calls_g_on_an_object, "7"},
        {"", "0x2A", "0 $g undefined 0 InitObject With { #99,02,00,FF,7F #96,05,00 } #52,26,00,00,00",
         calls_g_on_an_object, "7"},
        {"", "0x2A", "0 $g undefined function2:h():0x2A { #99,02,00,FF,7F #96,05,00 } #52,26,00,00,00",
         calls_g_on_an_object, "7"},
        {"", "0x2A", long_code + "0 $g undefined #52 Trace", calls_g_on_an_object, "7"},
        // A function called by a name worked out at run time gets the object where the name was found.
        {"", "0x2A", "'g' StoreRegister:2 Pop 0 r2 CallFunction Pop", "function2:g():0x29 { r1 Trace } 0 f()",
         "_level0"},
        // Flags that ask for more keep their registers: `arguments` and `super` follow `this`.
        {"r2", "0x15", "r1 Trace r2 Trace r3 TypeOf Trace", "'x' 1" + method, "[object Object] null object"},
        // A register beyond the file reads undefined until it is stored, which makes the file longer.
        {"r2", "0x2A", "r30 Trace r2 StoreRegister:30 Pop r30 Trace r30 r2 Add2 Trace r4 Trace", "5 1 f()",
         "undefined 5 10 null"},
        // Calls inside calls, an error in the callee, and calls that do not end.
        {"r2", "0x2A", "r2 Trace r2 Not If:end r2 Decrement 1 f() Pop @end", "3 1 f()", "3 2 1 0"},
        {"r2", "0x2A", "r2 Trace 1 #99,02,00,00,F0", "'x' 1 f() 'after' Trace", "x after", "a jump leaves its block"},
        {"r2", "0x2A", "r2 1 f()", "1 1 f()", "", "Script stopped"},
        {"r2", "0x2A", "@again Jump:again", "1 1 f() 'after' Trace", "", "it runs too long"},
    };
    for (const Row& row : rows) {
        for (const char* extra : {"", row.parameters.empty() ? "r9" : ",r9"}) {
            const std::string listing =
                "function2:f(" + row.parameters + extra + "):" + row.flags + " { " + row.body + " } " + row.call;
            SCOPED_TRACE(listing);
            TestPlayer player;
            EXPECT_EQ(player.run(listing), row.traces);
            const std::string output = player.output.take();
            EXPECT_EQ(output.empty(), row.report.empty()) << output;
            EXPECT_THAT(output, HasSubstr(row.report));
            EXPECT_EQ(player.vm().stack().size(), VM::kBaseStackSize);
        }
    }
}

// A method called from a function's code gets its arguments from the call's own push, and what it returns takes their
// place on the stack, also where its body leaves more than one value.
TEST(Interpreter, AMethodCallFromAFunctionLeavesOnlyWhatTheMethodReturns) {
    const std::string object = "'m' $m 1 InitObject StoreRegister:3 Pop ";
    const std::pair<std::string, const char*> rows[] = {
        {"function2:m(r2,r3):0x29 { 'left' 'over' r3 r2 Add2 Return } function2:g(r2):0x2A { " + object +
             "'b' 'a' 2 r3 'm' CallMethod Trace } 1 g()",
         "ba"},
        // Without a Return the top of what the body has left is the result.
        {"function2:m(r2):0x29 { 'left' 5 } function2:g(r2):0x2A { " + object +
             "r2 1 r3 'm' CallMethod TypeOf Trace } 'x' 1 g()",
         "number"},
        {"function2:m(r2):0x29 { } function2:g(r2):0x2A { " + object +
             "r2 1 r3 'm' CallMethod TypeOf Trace } 'x' 1 g()",
         "undefined"},
        // A result that nothing uses.
        {"function2:m(r2):0x29 { 'left' r2 } function2:g(r2):0x2A { " + object +
             "r2 1 r3 'm' CallMethod Pop 'after' Trace } 'x' 1 g()",
         "after"},
    };
    for (const auto& [listing, traces] : rows) {
        SCOPED_TRACE(listing);
        TestPlayer player;
        EXPECT_EQ(player.run(listing), traces);
        EXPECT_EQ(player.vm().stack().size(), VM::kBaseStackSize);
    }
}

// A method called from a function's code pays for its call, its parameters and its body as any other call does, and
// before its body runs: the least budget with which the last of a loop of such calls runs is the same whether the
// method's lean frame takes its argument straight from the call's push or from the stack, or its frame is set up in
// the general way. The loops have the same instructions, split differently between two pushes.
TEST(Interpreter, AMethodCallFromAFunctionPaysAsAnyCall) {
    const std::pair<const char*, const char*> rows[] = {
        {"0x2A", "1 Pop r2 1 r3 'm' CallMethod"},
        {"0x2A", "r2 1 Pop 1 r3 'm' CallMethod"},
        // Its flags ask for a null `arguments`, which the general set-up gives it.
        {"0x2E", "1 Pop r2 1 r3 'm' CallMethod"},
    };
    std::vector<std::int64_t> least;
    for (const auto& [flags, call] : rows) {
        const std::string listing = "function2:m(r2):" + std::string(flags) +
                                    " { r2 Trace } function2:g(r2):0x2A { 'm' $m 1 InitObject StoreRegister:3 Pop "
                                    "@again r2 Decrement StoreRegister:2 Not If:end " +
                                    call + " Pop Jump:again @end } 20 1 g()";
        SCOPED_TRACE(listing);
        TestPlayer player;
        std::int64_t enough = 1 << 16;
        std::int64_t short_of = 0;
        while (enough - short_of > 1) {
            const std::int64_t budget = (enough + short_of) / 2;
            player.context().work_per_entry = budget;
            (player.run(listing).ends_with(" 2 1") ? enough : short_of) = budget;
            player.output.take();
        }
        least.push_back(enough);
    }
    EXPECT_GT(least[0], 20 * 20);
    EXPECT_THAT(least, testing::Each(least[0]));
}

TEST(Interpreter, StringsAndConversions) {
    expect_all({
        {"'abcdef' 0 2 StringExtract Trace 'abcdef' 5 10 StringExtract Trace 'abcdef' 2 -1 MBStringExtract Trace",
         "ab ef bcdef"},
        {"'abcdef' 7 1 StringExtract StringLength Trace 'é' MBStringLength Trace 1 2 StringAdd Trace", "0 2 12"},
        {"'é' CharToAscii Trace 321 AsciiToChar Trace 0 AsciiToChar StringLength Trace", "-61 A 0"},
        {"'12abc' ToNumber Trace '' ToNumber Trace undefined ToNumber Trace $Math ToNumber Trace", "12 0 NaN 0"},
        {"'0x10' ToInteger Trace ' 42' ToInteger Trace $NaN ToInteger Trace '99999999999' ToInteger Trace",
         "0 42 -2147483648 2147483647"},
        // A number is read from the start of a long text only.
        {"'" + std::string(127, '0') + "12' PushDuplicate ToNumber Trace 1 parseFloat() Trace", "1 NaN"},
        {"$Math Trace $Math ToString Trace 0 InitObject Trace $trace Trace",
         "undefined [type Object] [object Object] [type Function]"},
        {"'toString' function:() { 'mine' Return } 1 InitObject Trace", "mine"},
        {"$this TypeOf Trace 0 InitArray TypeOf Trace $trace TypeOf Trace null TypeOf Trace 1.5 TypeOf Trace",
         "movieclip object function null number"},
    });
}

TEST(Interpreter, VariablesAndScopes) {
    expect_all({
        // An assignment hides a global; it does not change it.
        {"$_global 'v' 1 SetMember 'v' 2 SetVariable $v Trace $_global .v Trace 'v' Delete2 $v Trace", "2 1 1"},
        {"function:f(a,b) { 'c' 3 DefineLocal 'd' 4 SetVariable $b Trace } 1 1 f() Trace $c Trace $d Trace",
         "undefined undefined undefined 4"},
        {"'c' 1 SetVariable function:f() { 'c' DefineLocal2 $c Trace } 0 f() 'c' DefineLocal2 $c Trace", "undefined 1"},
        // Each call of a maker gives a counter of its own.
        {"function:maker(n) { function:() { 'n' $n Increment SetVariable $n Return } Return } "
         "'a' 0 1 maker() SetVariable 'b' 10 1 maker() SetVariable 0 a() Trace 0 b() Trace 0 a() Trace",
         "1 11 2"},
        // Locals that were never made still answer as an object does, before the clip is asked.
        {"'valueOf' 5 SetVariable function:f() { $valueOf Trace } 0 f()", "[type Function]"},
        {"'o' 'x' 1 1 InitObject SetVariable $o With { 'x' 2 SetVariable 'y' 3 DefineLocal Return 'no' Trace } "
         "$o .x Trace $y Trace $o .y Trace",
         "2 undefined undefined"},
        {"'o' 'x' 1 1 InitObject SetVariable $o 'x' Delete Trace $o .x Trace", "undefined undefined"},
    });
}

TEST(Interpreter, CallsAndRegisters) {
    expect_all({
        {"'below' 3 2 1 3 missing() Trace Trace", "undefined below"},
        {"'below' 1 1 5 'x' NewMethod Trace Trace", "undefined below"},
        {"function2:f():0x1D5 { r1 Trace r2 Trace r3 TypeOf Trace r4 Trace r5 Trace r6 $_global Equals Trace } "
         "0 'f' $f 1 InitObject .f()",
         "[object Object] null object _level0 null true"},
        // With no flags there is no local `this`, so the timeline's shows through.
        {"0 'f' function2:():0 { $this Trace } 1 InitObject .f()", "_level0"},
        {"0 'f' function2:():0x28 { $this Trace } 1 InitObject .f()", "[object Object]"},
        {"function2:f(r200):0x2A { r200 Return } 9 1 f() Trace", "9"},
        {"'a' function:() { 'first' Return } 1 InitArray SetVariable 0 $a 0 CallMethod Trace", "first"},
        {"3 2 1 3 InitArray PushDuplicate Trace '0x1' GetMember Trace", "1,2,3 2"},
        {"'a' 0 InitArray SetVariable $a 2 'x' SetMember $a -1 'y' SetMember $a Trace $a -1 GetMember Trace",
         "null,null,x y"},
    });
}

TEST(Interpreter, ClassesWithSuper) {
    const std::string classes =
        "function2:A(r2):0x29 { r1 'n' r2 SetMember 'ignored' Return } "
        "$A .prototype 'who' function2:():0x29 { 'A' r1 .n Add2 Return } SetMember "
        "function2:B(r3):0x19 { r3 Increment 1 r2 undefined CallMethod Pop } $B $A Extends "
        "$B .prototype 'who' function2:():0x19 { 'B' 0 r2 .who() Add2 Return } SetMember "
        "function2:C(r3):0x19 { r3 Increment 1 r2 undefined CallMethod Pop } $C $B Extends "
        "$C .prototype 'who' function2:():0x19 { 'C' 0 r2 .who() Add2 Return } SetMember "
        "'c' 5 1 'C' NewObject SetVariable ";
    expect_all({
        {classes + "0 $c .who() Trace", "CBA7"},
        {classes + "$c $A InstanceOf Trace $c $Object InstanceOf Trace 0 'A' NewObject $B InstanceOf Trace",
         "true true false"},
        {classes + "$A $Function InstanceOf Trace $A $A InstanceOf Trace 5 $Number InstanceOf Trace",
         "true false false"},
        // The link back to the constructor is weak.
        {"function:F() { } 'o' 0 'F' NewObject SetVariable $o .constructor $F Equals Trace "
         "'F' Delete2 1 2 3 4 5 Pop Pop Pop Pop Pop $o .constructor Trace",
         "true undefined"},
    });
}

TEST(Interpreter, ReportsWhatItDoesNotImplement) {
    expect_all({
        {"1 GetTime Try Trace", "1", "!!! no implement !!! - void ostrel::VM::execute_inner("},
        {"1 Trace #2D 2 Trace", "1", "!!! no implement !!!"},
        {"1 Trace #A0,00,00 2 Trace", "1", "!!! no implement !!!"},
        {"'' 11 GetProperty Trace", "undefined", " => \"_target\""},
        {"'' 4 9 SetProperty '' 4 GetProperty Trace", "1"},
    });
}

TEST(Interpreter, SurvivesBrokenCode) {
    expect_all({
        {"1 Trace @again Pop Jump:again", "1", "the stack underflows"},
        {"1.0 f() 2 Trace", "", "the stack underflows"},
        {"1000 InitArray", "", "the stack underflows"},
        {"-1 InitArray Trace -1 f() Trace", "undefined", "lsize >= 0"},
        {"#96,03,00,07,01,02 1 Trace", "", "a record is cut short"},
        {"1 #96,FF,7F", "", "a record is cut short"},
        {"1 #99,02,00,00,F0", "", "a jump leaves its block"},
        {"#9B,06,00,00,00,00,00,FF,7F", "", "a body runs past"},
        {"#96,03,00,00,FF,FF StringLength Trace", "0", "index < m_symbol_count"},
        // One Pop too many, as after Delete2, harms neither the block nor its caller.
        {"function:f() { Pop } 'kept' 0 f() Pop Trace Pop 1 Trace", "kept 1"},
        // A getter overwrites the last reference to the argument that a native is still reading.
        {"0 InitObject StoreRegister:1 Pop null function2:():0x2A { Pop null null null null } 'ra' 3 r1 .addProperty() "
         "Pop r1 'ga' 50 SetMember 'c' $this 1 'Color' NewObject SetVariable "
         "r1 null StoreRegister:1 null null null null Pop Pop Pop Pop Pop 1 $c .setTransform() Pop "
         "0 $c .getTransform() .ga Trace",
         "50"},
    });
}

TEST(Interpreter, StopsRunawayScripts) {
    const Case runaways[] = {
        {"@again Jump:again", "", "it runs too long"},
        {"@again null null null null null null null null Jump:again", "", "Script stopped in \"sketch\""},
        {"function:f() { 0 f() 0 f() } 0 f()", "", "calls nest too deeply"},
        {"'s' 'ab' SetVariable @again 's' $s $s Add2 SetVariable Jump:again", "", "Script stopped"},
        {"'o' 'toString' function2:():0x29 { r1 ToString Return } 1 InitObject SetVariable $o ToString", "",
         "too deeply"},
        {"0 InitArray 2000000000 1 SetMember", "", "an array cannot hold"},
    };
    TestPlayer player;
    player.context().work_per_entry = 1 << 22;
    for (const Case& row : runaways) {
        SCOPED_TRACE(row.listing);
        player.run(row.listing);
        EXPECT_THAT(player.output.take(), HasSubstr(row.report));
        EXPECT_EQ(player.run("'alive' Trace"), "alive");
    }
}

TEST(Interpreter, FreesCyclesAndLongChains) {
    expect_all({
        {"'o' 0 InitObject SetVariable $o 'self' $o SetMember function:f() { 'g' function:() { } DefineLocal } 0 f()",
         ""},
        {"'a' 0 InitArray SetVariable $a 0 $a SetMember $a 1 7 SetMember $a Trace", ",7"},
        {"null StoreRegister:1 Pop 0 StoreRegister:2 Pop "
         "@again r1 1 InitArray StoreRegister:1 Pop r2 Increment StoreRegister:2 200000 Less2 If:again",
         ""},
    });
}

TEST(Library, GlobalFunctions) {
    expect_all({
        {"'0x1A' 1 parseInt() Trace '010' 1 parseInt() Trace 'abc' 1 parseInt() Trace 2 '11' 2 parseInt() Trace "
         "1 '11' 2 parseInt() Trace -3.9 1 parseInt() Trace true 1 parseInt() Trace",
         "26 8 0 3 0 -3 0"},
        {"' 2' 1 parseFloat() Trace '3.5px' 1 parseFloat() Trace true 1 parseFloat() Trace", "2 NaN 1"},
        {"'abc' 1 isNaN() Trace '12' 1 isNaN() Trace $Infinity 1 isFinite() Trace 0 1 isFinite() Trace", "1 0 0 1"},
        {"0 trace() '/:$version' GetVariable Trace 0 'MovieClip' NewObject TypeOf Trace",
         "undefined ostrel 1.1.5.5 object"},
        {"'fine' 7 2 ASSERT() Trace 'bad' 0 2 ASSERT() Trace", "7 0", "FAIL: bad\n"},
    });
}

TEST(Library, Math) {
    expect_all({
        {"2.5 1 $Math .round() Trace -2.5 1 $Math .round() Trace 3 2 2 $Math .pow() Trace", "3 -2 8"},
        {"9 5 1 3 $Math .max() Trace 1 1 $Math .max() Trace 1 $NaN 2 $Math .min() Trace", "5 1 NaN"},
        {"$Math 'PI' 3 SetMember $Math .PI Trace 0 1 2 $Math .atan2() Trace $Math .SQRT1_2 Trace",
         "3.141593 1.570796 0.7071068"},
        {"0 $Math .random() 1 Less2 Trace", "true"},
    });
}

TEST(Library, ObjectAndFunction) {
    const std::string show = "function2:f(r2,r3):0x29 { r1 Trace r2 Trace r3 Trace 'done' Return } ";
    expect_all({
        {"'o' 0 InitObject SetVariable function:(v) { $v Trace } function:() { 'got' Return } 'p' 3 $o .addProperty() "
         "Trace "
         "$o 'p' 'set' SetMember $o .p Trace 'c' 0 InitObject SetVariable $c '__proto__' $o SetMember "
         "$c 'p' 'inherited' SetMember 'p' 1 $c .hasOwnProperty() Trace $c 1 $o .isPrototypeOf() Trace",
         "p set got inherited false true"},
        {"'o' 0 InitObject SetVariable null 5 'p' 3 $o .addProperty() 'p' 1 $o .hasOwnProperty() Trace", "false"},
        {"'a' 0 InitObject SetVariable 'b' 0 InitObject SetVariable $a '__proto__' $b SetMember $b '__proto__' $a "
         "SetMember "
         "$a '__proto__' 5 SetMember $a .missing Trace $a .__proto__ $b Equals Trace $b .__proto__ $Object .prototype "
         "Equals Trace",
         "undefined true true"},
        {"$Math 1 'Object' NewObject $Math Equals Trace 5 1 Object() TypeOf Trace 5 .hasOwnProperty Trace",
         "true object undefined"},
        {show + "2 1 7 3 $f .call() Trace", "7 1 2 done"},
        {show + "0 $f .call() Pop 2 1 2 InitArray true 2 $f .apply() Trace",
         "undefined undefined undefined true 1 2 done"},
        {"'16' null 2 $parseInt .call() Trace 8 '16' 2 InitArray null 2 $parseInt .apply() Trace", "16 14"},
        {"'x' 1 0 'Number' NewObject .valueOf .call() Trace", "undefined",
         "Argument Error: func NumberObject_value_of, type NumberObject*, variable n, number 0\n"},
    });
}

TEST(Library, BooleanAndNumber) {
    expect_all({
        {"0 Boolean() Trace 0 'Boolean' NewObject PushDuplicate Trace Not Trace 0 true .toString() Trace",
         "undefined false false true"},
        {"0 Number() Trace '12abc' 1 Number() Trace $Number .MIN_VALUE Trace", "0 12 1.175494e-38"},
        {"16 1 -255 .toString() Trace 2 1 5.75 .toString() Trace 0 5.75 .toString() Trace 37 1 10 .toString() Trace "
         "2 1 -2147483648 .toString() StringLength Trace 36 1 35 1 'Number' NewObject .toString() Trace",
         "-ff 101 5.75 10 33 z"},
    });
}

}  // namespace
}  // namespace ostrel::test
