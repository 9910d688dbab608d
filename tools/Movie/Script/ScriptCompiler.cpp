/*
 * Compiles a script's tree into bytecode for the player's stack machine. A Generator walks one
 * body: Statement writes code that leaves the stack as it was, and Value writes code that leaves
 * one value more. Every function inside gets a Generator of its own, linked to the outer one so
 * that it can ask which names are declared there, and its finished bytes are appended to the outer
 * code. All of them share one SymbolList, so equal strings have one index. FindFreeNames uses the
 * same tree, without writing code, to list the names a script uses but does not declare.
 */
#include "tools/Movie/Script/ScriptCompiler.h"

#include <algorithm>
#include <set>
#include <utility>

#include "tools/Movie/Script/CodeWriter.h"
#include "tools/Movie/Script/Parser.h"

namespace tools::movie {
namespace {

using ostrel::PushType;
using Code = ostrel::ActionCode;
using Kind = Node::Kind;
using Label = CodeWriter::Label;
using Names = std::set<std::string>;

/// Holds a value between two neighbouring actions of one expression.
constexpr uint8_t kScratchRegister = 0;
// Numbers are handed out from 1, since 0 is the scratch register. Variables beyond this limit are
// kept by name instead.
constexpr size_t kLastRegister = 254;

// Resolve refuses to assign to these, and FindFreeNames does not report them.
const Names kFixedNames = {"true", "false", "null", "undefined", "this", "super", "_global"};

/// The action Greater does not convert its operands as Less2 does, so every ordering is built on Less2.
const std::map<std::string, std::vector<Code>> kBinaryActions = {
    {"+", {Code::Add2}},
    {"-", {Code::Subtract}},
    {"*", {Code::Multiply}},
    {"/", {Code::Divide}},
    {"%", {Code::Modulo}},
    {"&", {Code::BitAnd}},
    {"|", {Code::BitOr}},
    {"^", {Code::BitXor}},
    {"<<", {Code::BitLShift}},
    {">>", {Code::BitRShift}},
    {">>>", {Code::BitURShift}},
    {"==", {Code::Equals2}},
    {"!=", {Code::Equals2, Code::Not}},
    {"===", {Code::StrictEquals}},
    {"!==", {Code::StrictEquals, Code::Not}},
    {"<", {Code::Less2}},
    {">", {Code::StackSwap, Code::Less2}},
    {">=", {Code::Less2, Code::Not}},
    {"<=", {Code::StackSwap, Code::Less2, Code::Not}},
    {"instanceof", {Code::InstanceOf}},
};

const std::map<std::string, Code> kUnaryActions = {{"!", Code::Not}, {"+", Code::ToNumber}, {"typeof", Code::TypeOf}};

/// A function of the language that is a single action.
struct Intrinsic {
    // The code pops argumentCount values. Without a result it pushes nothing, and Call has to make
    // up for that when a value is wanted.
    Code code;
    size_t argumentCount;
    bool hasResult;
};

const std::map<std::string, Intrinsic> kIntrinsics = {
    {"trace", {Code::Trace, 1, false}},
    {"play", {Code::Play, 0, false}},
    {"stop", {Code::Stop, 0, false}},
    {"nextFrame", {Code::NextFrame, 0, false}},
    {"prevFrame", {Code::PreviousFrame, 0, false}},
    {"int", {Code::ToInteger, 1, true}},
    {"random", {Code::RandomNumber, 1, true}},
    {"targetPath", {Code::TargetPath, 1, true}},
};

/// What a body does with names, which decides where its variables live.
struct Usage {
    std::vector<std::string> declared;
    Names mentioned;  ///< By the body itself.
    Names captured;   ///< By the functions inside it.
    bool hasWith = false;

    // Walks the whole tree, and 'inner' stays true from the first nested function downwards. For
    // 'var a; function f() { return a + b; }' it declares a and f, and captures a and b.
    // Parameters of nested functions count as captured too, which at worst costs a variable its
    // register.
    void Scan(const Node& node, bool inner = false) {
        if (node.kind == Kind::Name) {
            (inner ? captured : mentioned).insert(node.text);
        }
        const bool isFunction = node.kind == Kind::Function;
        // Only the body's own declarations count. A function without a name is a plain value and
        // declares nothing.
        if (!inner && (node.kind == Kind::Var || (isFunction && !node.text.empty()))) {
            declared.push_back(node.text);
        }
        hasWith = hasWith || (!inner && node.kind == Kind::With);
        for (const Node& child : node.children) {
            Scan(child, inner || isFunction);
        }
    }
};

/// Compiles one body: a whole script, or a function.
class Generator {
public:
    Generator(SymbolList& symbols, bool assignsGlobals, const Generator* outer)
        : m_symbols(symbols), m_assignsGlobals(assignsGlobals), m_pOuter(outer) {}

    common::Bytes Program(const Node& block) {
        Usage usage;
        usage.Scan(block);
        // The names are collected before any code is written, so a name counts as declared even
        // above its 'var'. A whole script gets no registers; its variables live by name.
        m_declared.insert(usage.declared.begin(), usage.declared.end());
        Statement(block);
        m_code.Emit(Code::End);
        return m_code.Finish(block.place);
    }

private:
    struct Loop {
        Label onBreak;
        std::optional<Label> onContinue;  ///< A switch has none.
    };

    // Operands.

    uint16_t Symbol(const std::string& text, const ScriptPlace& place) {
        const uint32_t index = m_symbols.Intern(text);
        // Strings are written as 16-bit indices, so 65535 is the last one that fits.
        if (!std::in_range<uint16_t>(index)) {
            place.Fail("the movie has too many strings");
        }
        return static_cast<uint16_t>(index);
    }

    static uint16_t SizeOf(const common::Bytes& body, const ScriptPlace& place) {
        if (!std::in_range<uint16_t>(body.size())) {
            place.Fail("the body is too long: split it into functions");
        }
        return static_cast<uint16_t>(body.size());
    }

    void PushText(const Node& node) { m_code.Push(PushType::String, Symbol(node.text, node.place)); }
    // The cast wraps, which Number relies on for hexadecimal values above INT32_MAX.
    void PushInteger(int64_t value) { m_code.Push(PushType::Integer, static_cast<int32_t>(value)); }
    void PushRegister(uint8_t number) { m_code.Push(PushType::Register, number); }
    // The action copies the top of the stack and leaves it there, so code that only wants to store
    // has to emit a Pop as well.
    void StoreRegister(uint8_t number) { m_code.Emit(Code::StoreRegister, {&number, 1}); }

    // Looks only at this body's own registers. An inner function cannot reach those of the outer
    // one, which is why captured variables are kept by name.
    std::optional<uint8_t> RegisterOf(const Node& name) const {
        const auto found = m_registers.find(name.text);
        return found != m_registers.end() ? std::optional(found->second) : std::nullopt;
    }

    // The outer bodies have filled their sets before they compile any statement, so the answer
    // does not depend on how far they have got.
    bool IsDeclared(const std::string& name) const {
        return m_declared.contains(name) || (m_pOuter != nullptr && m_pOuter->IsDeclared(name));
    }

    // Functions.

    void Function(const Node& node) {
        const std::span parameters(node.children.begin(), node.children.end() - 1);
        // The new Generator starts with no loops and a 'with' depth of zero. A 'break' thus cannot
        // leave the function, and a 'return' is allowed in a function that stands inside a 'with'.
        Generator inner(m_symbols, m_assignsGlobals, this);
        // This comes before the body is compiled, because every access to a name depends on the
        // registers given here.
        const uint16_t flags = inner.AllotRegisters(parameters, node.children.back());
        inner.Statement(node.children.back());
        const common::Bytes body = inner.m_code.Finish(node.place);

        common::ByteWriter head;
        head.Write(Symbol("", node.place));
        head.Write(static_cast<uint16_t>(parameters.size()));
        head.Write(static_cast<uint8_t>(inner.m_registers.size()));
        head.Write(flags);
        for (const Node& parameter : parameters) {
            // Register 0 tells the player to pass the parameter as a variable with this name. That
            // is the case for captured ones and for all of them in a body with a 'with'.
            head.Write(inner.RegisterOf(parameter).value_or(0));
            head.Write(Symbol(parameter.text, parameter.place));
        }
        head.Write(SizeOf(body, node.place));
        m_code.Emit(Code::DefineFunction2, head.View());
        m_code.Append(body);
    }

    /// A variable gets a register unless an inner function or a `with` must find it by name. Answers the flags.
    uint16_t AllotRegisters(std::span<const Node> parameters, const Node& body) {
        Usage usage;
        for (const Node& parameter : parameters) {
            usage.declared.push_back(parameter.text);
        }
        usage.Scan(body);

        const auto allot = [this](const std::string& name) {
            // A name that is there already keeps its register, so 'var a' beside a parameter a
            // means the same variable.
            m_registers.try_emplace(name, static_cast<uint8_t>(m_registers.size() + 1));
        };
        uint16_t flags = ostrel::kSuppressArguments;
        const auto preload = [&](const std::string& name, uint16_t whenUsed, uint16_t otherwise) {
            const bool isUsed = usage.mentioned.contains(name);
            flags |= isUsed ? whenUsed : otherwise;
            if (isUsed) {
                allot(name);
            }
        };
        // The player fills its preload registers from 1 upwards in the fixed order this, super,
        // _global, so these calls must keep that order and come before the variables. If this and
        // _global are used and there is a parameter a, they get 1, 2 and 3.
        preload("this", ostrel::kPreloadThis, ostrel::kSuppressThis);
        preload("super", ostrel::kPreloadSuper, ostrel::kSuppressSuper);
        if (m_assignsGlobals) {
            // Resolve may add a _global that the tree does not contain, so Scan could not have
            // seen it.
            usage.mentioned.insert("_global");
        }
        preload("_global", ostrel::kPreloadGlobal, 0);

        for (const std::string& name : usage.declared) {
            m_declared.insert(name);
            // Inside a 'with' a plain name may mean a member of its object, so one 'with' in the
            // body keeps all its variables by name.
            if (!usage.hasWith && !usage.captured.contains(name) && m_registers.size() < kLastRegister) {
                allot(name);
            }
        }
        return flags;
    }

    // Statements.

    void Statement(const Node& node) {
        switch (node.kind) {
        case Kind::Nothing:
            return;
        case Kind::Block:
            return Block(node);
        case Kind::Var:
            return Declare(node, node.children[0]);
        case Kind::If:
            return Branch(node, &Generator::Statement);
        case Kind::For:
            return For(node);
        case Kind::DoWhile:
            return DoWhile(node);
        case Kind::Switch:
            return Switch(node);
        case Kind::With:
            return With(node);
        case Kind::Extends:
            Value(node.children[0]);
            Value(node.children[1]);
            return m_code.Emit(Code::Extends);
        case Kind::Return:
            return Return(node);
        case Kind::Break:
        case Kind::Continue:
            return Leave(node);
        case Kind::Assign:
        case Kind::Prefix:
        case Kind::Postfix:
            // The value is not wanted here, which saves storing it, pushing it and popping it
            // again.
            return Change(node, false);
        case Kind::Call:
            return Call(node, false);
        default:
            // Whatever the expression leaves has to go, or the stack would grow with every round
            // of a loop.
            Value(node);
            return m_code.Emit(Code::Pop);
        }
    }

    /// Named functions come first, so that the block can call one that stands further down.
    void Block(const Node& node) {
        // This holds for one block at a time: a function in a nested block is defined when that
        // block runs.
        for (const Node& statement : node.children) {
            if (statement.kind == Kind::Function) {
                Declare(statement, statement);
            }
        }
        for (const Node& statement : node.children) {
            if (statement.kind != Kind::Function) {
                Statement(statement);
            }
        }
    }

    void Declare(const Node& name, const Node& value) {
        // A 'var x;' without a value has a Nothing child, for which Value pushes undefined. Inside
        // a loop it therefore clears x in each round.
        if (const auto number = RegisterOf(name)) {
            Value(value);
            StoreRegister(*number);
            m_code.Emit(Code::Pop);
        } else {
            PushText(name);
            Value(value);
            m_code.Emit(Code::DefineLocal);
        }
    }

    // Serves both 'if', with Statement for the arms, and '?:', with Value. The If action jumps
    // when the condition holds, so the else arm is written first and then jumps over the other
    // one.
    void Branch(const Node& node, void (Generator::*compileArm)(const Node&)) {
        const Label whenTrue = m_code.NewLabel();
        const Label end = m_code.NewLabel();
        Value(node.children[0]);
        m_code.Jump(Code::If, whenTrue);
        (this->*compileArm)(node.children[2]);
        m_code.Jump(Code::Jump, end);
        m_code.Bind(whenTrue);
        (this->*compileArm)(node.children[1]);
        m_code.Bind(end);
    }

    void For(const Node& node) {
        const Label test = m_code.NewLabel();
        Statement(node.children[0]);
        // The first round has to pass the condition too, so the loop is entered at its test.
        m_code.Jump(Code::Jump, test);
        Repeat(node.children[3], node.children[2], test, node.children[1]);
    }

    // There is no jump to the test here, so the body runs once before the condition is looked at.
    void DoWhile(const Node& node) { Repeat(node.children[0], Node{}, m_code.NewLabel(), node.children[1]); }

    /// The test stands at the bottom, so that a round costs one jump.
    void Repeat(const Node& body, const Node& step, Label test, const Node& condition) {
        const Label top = m_code.NewLabel();
        const Loop loop{m_code.NewLabel(), m_code.NewLabel()};
        m_code.Bind(top);
        m_loops.push_back(loop);
        Statement(body);
        m_loops.pop_back();
        // 'continue' lands before the step, so the counter of a 'for' still moves on.
        m_code.Bind(*loop.onContinue);
        Statement(step);
        m_code.Bind(test);
        // A 'for (;;)' has no condition and jumps back always; only a 'break' or a 'return' ends
        // it.
        if (condition.kind == Kind::Nothing) {
            m_code.Jump(Code::Jump, top);
        } else {
            Value(condition);
            m_code.Jump(Code::If, top);
        }
        m_code.Bind(loop.onBreak);
    }

    // Writes all the tests first and the bodies after them in source order, so a body without a
    // 'break' runs on into the next.
    void Switch(const Node& node) {
        const Label end = m_code.NewLabel();
        Label fallback = end;
        std::vector<std::pair<Label, const Node*>> bodies;
        Value(node.children[0]);
        for (size_t i = 1; i < node.children.size(); i += 2) {
            const Label body = bodies.emplace_back(m_code.NewLabel(), &node.children[i + 1]).first;
            if (node.children[i].kind == Kind::Nothing) {
                // The default is only remembered, and is jumped to after all the tests have
                // failed. It may thus stand between other cases without hiding the later ones.
                // Without a default the jump goes to the end.
                fallback = body;
            } else {
                TestCase(node.children[i], body);
            }
        }
        // No case matched, so the value is still there. The Pop in TestCase does the same on a
        // match, and every body starts with a clean stack.
        m_code.Emit(Code::Pop);
        m_code.Jump(Code::Jump, fallback);

        // A 'break' leaves the switch, but a 'continue' means the loop around it, so that loop's
        // label is passed on. Outside a loop there is none, and Leave fails.
        m_loops.push_back({end, m_loops.empty() ? std::nullopt : m_loops.back().onContinue});
        for (const auto& [label, body] : bodies) {
            m_code.Bind(label);
            Statement(*body);
        }
        m_loops.pop_back();
        m_code.Bind(end);
    }

    /// The switch's value is on the stack, and stays there unless it matches.
    void TestCase(const Node& value, Label body) {
        const Label next = m_code.NewLabel();
        m_code.Emit(Code::PushDuplicate);
        Value(value);
        // The comparison is strict, so the string '1' does not match the number 1.
        m_code.Emit(Code::StrictEquals);
        m_code.Emit(Code::Not);
        m_code.Jump(Code::If, next);
        m_code.Emit(Code::Pop);
        m_code.Jump(Code::Jump, body);
        m_code.Bind(next);
    }

    /// The player runs the body as a block of its own, which nothing can jump or return out of.
    void With(const Node& node) {
        Value(node.children[0]);
        // The body is written into a fresh CodeWriter, because its size has to stand in front of
        // it. With m_loops empty, a 'break' works only for loops inside the body.
        CodeWriter outerCode = std::exchange(m_code, {});
        std::vector<Loop> outerLoops = std::exchange(m_loops, {});
        ++m_niWithDepth;
        Statement(node.children[1]);
        --m_niWithDepth;
        m_loops = std::move(outerLoops);
        // Puts the outer writer back and finishes the inner one in a single step, so the With
        // action and the bytes after it go to the outer code.
        const common::Bytes body = std::exchange(m_code, std::move(outerCode)).Finish(node.place);

        common::ByteWriter size;
        size.Write(SizeOf(body, node.place));
        m_code.Emit(Code::With, size.View());
        m_code.Append(body);
    }

    void Return(const Node& node) {
        if (m_niWithDepth > 0) {
            node.place.Fail("'return' cannot leave a 'with'");
        }
        // A 'return' without a value has a Nothing child, so undefined is pushed and the action
        // always finds something to take.
        Value(node.children[0]);
        m_code.Emit(Code::Return);
    }

    void Leave(const Node& node) {
        const bool isBreak = node.kind == Kind::Break;
        if (m_loops.empty() || (!isBreak && !m_loops.back().onContinue)) {
            node.place.Fail("there is no loop to leave");
        }
        m_code.Jump(Code::Jump, isBreak ? m_loops.back().onBreak : *m_loops.back().onContinue);
    }

    // Expressions. Each leaves one value.

    void Value(const Node& node) {
        switch (node.kind) {
        case Kind::Number:
            return Number(node);
        case Kind::String:
            return PushText(node);
        case Kind::Name:
            return Name(node);
        case Kind::Array:
            Arguments(node.children);
            return m_code.Emit(Code::InitArray);
        case Kind::Object:
            Values(node);
            // The children alternate between key and value, and the action wants the number of
            // pairs: '{a: 1, b: 2}' has four children and gives 2.
            PushInteger(std::ssize(node.children) / 2);
            return m_code.Emit(Code::InitObject);
        case Kind::Function:
            return Function(node);
        case Kind::Member:
            Values(node);
            return m_code.Emit(Code::GetMember);
        case Kind::Call:
            return Call(node, true);
        case Kind::New:
            return Invoke(node, Code::NewObject, Code::NewMethod);
        case Kind::Unary:
            return Unary(node);
        case Kind::Binary:
            return Binary(node);
        case Kind::Conditional:
            return Branch(node, &Generator::Value);
        case Kind::Assign:
        case Kind::Prefix:
        case Kind::Postfix:
            return Change(node, true);
        default:
            // Nothing ends here: a missing initial value or a 'return' without one counts as
            // undefined.
            return m_code.Push(PushType::Undefined);
        }
    }

    void Values(const Node& node) {
        for (const Node& child : node.children) {
            Value(child);
        }
    }

    /// The first ends on top, under their count.
    void Arguments(std::span<const Node> arguments) {
        // Going backwards also sets the order of effects: in 'f(a(), b())' the player calls b
        // before a.
        std::for_each(arguments.rbegin(), arguments.rend(), [this](const Node& argument) { Value(argument); });
        PushInteger(std::ssize(arguments));
    }

    /// Whole numbers are integers, as the game reads them. Hexadecimal ones wrap, so that all 32 bits can be written.
    void Number(const Node& node) {
        char* end = nullptr;
        const double value = std::strtod(node.text.c_str(), &end);
        // The lexer takes letters into a number, so a text such as '12px' comes this far and is
        // refused here.
        if (*end != '\0') {
            node.place.Fail("'" + node.text + "' is no number");
        }
        const bool isHex = node.text.find('x') != node.text.npos;
        // The 'e' test must not apply to hexadecimal, where 0x1e is a whole number. '1.0' and
        // '1e3' become floats although their values are whole.
        const bool isWhole = isHex || node.text.find_first_of(".eE") == node.text.npos;
        // 0xFFFFFFFF is 4294967295, within the hexadecimal limit, and wraps to -1. The same number
        // in decimal lies above INT32_MAX and becomes a float.
        if (isWhole && value >= INT32_MIN && value <= (isHex ? double{UINT32_MAX} : double{INT32_MAX})) {
            PushInteger(static_cast<int64_t>(value));
        } else {
            m_code.Push(PushType::Float, static_cast<float>(value));
        }
    }

    void Name(const Node& node) {
        // Registers come first, so that a preloaded this, super or _global is read from its
        // register and not looked up by name.
        if (const auto number = RegisterOf(node)) {
            PushRegister(*number);
        } else if (node.text == "true" || node.text == "false") {
            m_code.Push(PushType::Boolean, static_cast<uint8_t>(node.text == "true"));
        } else if (node.text == "null") {
            m_code.Push(PushType::Null);
        } else if (node.text == "undefined") {
            m_code.Push(PushType::Undefined);
        } else {
            PushText(node);
            m_code.Emit(Code::GetVariable);
        }
    }

    void Unary(const Node& node) {
        const Node& operand = node.children[0];
        if (node.text == "delete") {
            return Delete(operand);
        }
        Value(operand);
        if (node.text == "-" || node.text == "~") {
            // Both operators are built with -1: -x is x * -1, and ~x is x ^ -1, since -1 has all
            // bits set. For 5 they give -5 and -6.
            PushInteger(-1);
            m_code.Emit(node.text == "-" ? Code::Multiply : Code::BitXor);
        } else {
            m_code.Emit(kUnaryActions.at(node.text));
        }
    }

    void Delete(const Node& operand) {
        if (operand.kind == Kind::Member) {
            Values(operand);
            m_code.Emit(Code::Delete);
        } else if (operand.kind == Kind::Name && !RegisterOf(operand)) {
            PushText(operand);
            m_code.Emit(Code::Delete2);
            m_code.Push(PushType::Undefined);
        } else {
            operand.place.Fail("this cannot be deleted");
        }
    }

    // '&&' and '||' leave one of their operands, not a boolean. The left value is doubled, and the
    // copy is used up by the jump. In '0 || 5' the jump is not taken, the 0 is popped and 5
    // remains; in '3 || 5' the 3 stays and the right side does not run.
    void Binary(const Node& node) {
        if (node.text != "&&" && node.text != "||") {
            Values(node);
            return Operate(node.text);
        }
        const Label end = m_code.NewLabel();
        Value(node.children[0]);
        m_code.Emit(Code::PushDuplicate);
        if (node.text == "&&") {
            m_code.Emit(Code::Not);
        }
        m_code.Jump(Code::If, end);
        m_code.Emit(Code::Pop);
        Value(node.children[1]);
        m_code.Bind(end);
    }

    void Operate(const std::string& mark) {
        for (const Code code : kBinaryActions.at(mark)) {
            m_code.Emit(code);
        }
    }

    void Call(const Node& node, bool wantsValue) {
        const Node& callee = node.children[0];
        // A script that declares its own 'play' gets that one called. The built-in action is used
        // only when no body from here outwards declares the name.
        const bool isFree = callee.kind == Kind::Name && !IsDeclared(callee.text);
        bool hasResult = true;
        if (isFree && kIntrinsics.contains(callee.text)) {
            const Intrinsic& intrinsic = kIntrinsics.at(callee.text);
            if (node.children.size() != 1 + intrinsic.argumentCount) {
                node.place.Fail(callee.text + " takes " + std::to_string(intrinsic.argumentCount) + " argument(s)");
            }
            if (intrinsic.argumentCount > 0) {
                Value(node.children[1]);
            }
            m_code.Emit(intrinsic.code);
            hasResult = intrinsic.hasResult;
        } else {
            Invoke(node, Code::CallFunction, Code::CallMethod);
        }
        if (hasResult && !wantsValue) {
            m_code.Emit(Code::Pop);
        } else if (!hasResult && wantsValue) {
            // An action such as Trace leaves nothing, so 'x = trace(y)' needs an undefined to
            // store.
            m_code.Push(PushType::Undefined);
        }
    }

    // Arguments and their count go below the callee. A member is called with its object, so the
    // function gets that as 'this'. A name without a register is left for the player to look up.
    void Invoke(const Node& node, Code byName, Code byValue) {
        const Node& callee = node.children[0];
        Arguments(std::span(node.children).subspan(1));
        if (callee.kind == Kind::Member) {
            Values(callee);
            m_code.Emit(byValue);
        } else if (callee.kind == Kind::Name && !RegisterOf(callee)) {
            PushText(callee);
            m_code.Emit(byName);
        } else {
            Value(callee);
            // An undefined method name makes the player call the object itself. This serves
            // functions kept in a register, those that come out of an expression, and
            // 'super(...)'.
            m_code.Push(PushType::Undefined);
            m_code.Emit(byValue);
        }
    }

    // Assignments.

    /// An assignment, an increment or a decrement.
    void Change(const Node& node, bool wantsValue) {
        const Node target = Resolve(node.children[0]);
        const bool isPlain = node.kind == Kind::Assign && node.text.empty();
        Address(target, !isPlain);
        // The old value is saved before the change, so 'i++' with i at 5 gives 5 and stores 6. All
        // other forms save the new value further down.
        if (wantsValue && node.kind == Kind::Postfix) {
            StoreRegister(kScratchRegister);
        }
        if (node.kind != Kind::Assign) {
            m_code.Emit(node.text == "++" ? Code::Increment : Code::Decrement);
        } else {
            // The right side may use the scratch register for assignments of its own. That does no
            // harm, because Address is done with it and the result is saved only afterwards.
            Value(node.children[1]);
            if (!isPlain) {
                Operate(node.text);
            }
        }
        if (wantsValue && node.kind != Kind::Postfix) {
            StoreRegister(kScratchRegister);
        }
        Store(target);
        if (wantsValue) {
            PushRegister(kScratchRegister);
        }
    }

    Node Resolve(const Node& target) const {
        if (target.kind != Kind::Member && (target.kind != Kind::Name || kFixedNames.contains(target.text))) {
            target.place.Fail("this cannot be assigned");
        }
        // With m_assignsGlobals, 'score = 1' becomes '_global.score = 1' unless this body or an
        // outer one declares score. Reads of a plain name elsewhere are not rewritten.
        if (target.kind == Kind::Member || !m_assignsGlobals || IsDeclared(target.text)) {
            return target;
        }
        const Node global{Kind::Name, target.place, "_global", {}};
        return {Kind::Member, target.place, "", {global, {Kind::String, target.place, target.text, {}}}};
    }

    /// Pushes what Store needs, and above it the present value when that is asked for.
    void Address(const Node& target, bool withValue) {
        if (target.kind == Kind::Member) {
            Values(target);
        } else if (!RegisterOf(target)) {
            PushText(target);
        }
        if (!withValue) {
            return;
        }
        // Names and strings can be worked out twice without effects, so 'a.b += 1' simply pushes a
        // and 'b' again. A plain variable has no children and passes this test too.
        if (std::ranges::all_of(target.children, [](const Node& part) { return part.children.empty(); })) {
            return Value(target);
        }
        // Object and key may have effects, so they are copied on the stack instead of being worked out again.
        StoreRegister(kScratchRegister);
        // With object o and key k on the stack and k saved, the steps give: o; o o; o o k; o k o;
        // o k o k. GetMember then turns the upper pair into the value, and the lower pair waits
        // for Store.
        m_code.Emit(Code::Pop);
        m_code.Emit(Code::PushDuplicate);
        PushRegister(kScratchRegister);
        m_code.Emit(Code::StackSwap);
        PushRegister(kScratchRegister);
        m_code.Emit(Code::GetMember);
    }

    void Store(const Node& target) {
        if (target.kind == Kind::Member) {
            m_code.Emit(Code::SetMember);
        } else if (const auto number = RegisterOf(target)) {
            StoreRegister(*number);
            m_code.Emit(Code::Pop);
        } else {
            m_code.Emit(Code::SetVariable);
        }
    }

    SymbolList& m_symbols;
    bool m_assignsGlobals;
    const Generator* m_pOuter;
    CodeWriter m_code;
    Names m_declared;
    // Holds numbers from 1 upwards without gaps, since each new entry gets the size plus one.
    std::map<std::string, uint8_t> m_registers;
    std::vector<Loop> m_loops;
    int m_niWithDepth = 0;
};

// Goes down with the names known so far; each function adds its parameters and declarations to a
// copy, so they do not leak to its neighbours. Names that are assigned count as used, like those
// that are read.
void CollectFreeNames(const Node& node, const Names& declared, Names& free) {
    if (node.kind == Kind::Name && !declared.contains(node.text)) {
        free.insert(node.text);
    }
    if (node.kind == Kind::Function) {
        Usage usage;
        usage.Scan(node.children.back());
        Names inner = declared;
        inner.insert(usage.declared.begin(), usage.declared.end());
        for (const Node& parameter : std::span(node.children).first(node.children.size() - 1)) {
            inner.insert(parameter.text);
        }
        return CollectFreeNames(node.children.back(), inner, free);
    }
    // A function called by its plain name is not reported, but its arguments are searched: 'f(x)'
    // yields x and not f.
    const bool callsByName = node.kind == Kind::Call && node.children[0].kind == Kind::Name;
    for (const Node& child : std::span(node.children).subspan(callsByName ? 1 : 0)) {
        CollectFreeNames(child, declared, free);
    }
}

}  // namespace

Names FindFreeNames(const Script& script) {
    Names free;
    // The script is wrapped as the body of a function without parameters, so its own top-level
    // declarations are collected by the same path. The wrapper has no file, which is fine because
    // nothing here calls Fail on it.
    CollectFreeNames({Kind::Function, {}, "", {Parse(script)}}, kFixedNames, free);
    return free;
}

uint32_t SymbolList::Intern(const std::string& text) {
    // The index is the text's position in m_texts, so both containers must grow together. The
    // first text gets 0, the next new one 1, and a repeated text changes nothing and gets its old
    // index.
    const auto [entry, isNew] = m_indices.try_emplace(text, static_cast<uint32_t>(m_texts.size()));
    if (isNew) {
        m_texts.push_back(text);
    }
    return entry->second;
}

common::Bytes CompileScript(const Script& script, SymbolList& symbols) {
    return Generator(symbols, script.assignsGlobals, nullptr).Program(Parse(script));
}

}  // namespace tools::movie
