/*
 * Builds the tree by recursive descent, with a single position that moves forward through the
 * token list and never back. Program reads statements until End; Statement chooses a rule by the
 * first word, and an expression goes from Expression through the binary levels down to Unary,
 * Postfix and Primary. Methods whose names end in Rest expect their opening word or bracket to be
 * taken already. Some constructs are rewritten on the way: a while becomes a For, and a class
 * becomes a Block of assignments. The first error throws, so no partial tree comes out.
 */
#include "tools/Movie/Script/Parser.h"

#include <algorithm>
#include <set>

namespace tools::movie {
namespace {

using Kind = Node::Kind;
using Words = std::set<std::string_view>;

/// From the loosest binding to the tightest.
const Words kBinaryLevels[] = {
    {"||"},
    {"&&"},
    {"|"},
    {"^"},
    {"&"},
    {"==", "!=", "===", "!=="},
    {"<", ">", "<=", ">=", "instanceof"},
    {"<<", ">>", ">>>"},
    {"+", "-"},
    {"*", "/", "%"},
};
const Words kAssignments = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", ">>>="};
const Words kUnaryOperators = {"-", "+", "!", "~", "typeof", "delete"};
const Words kSteps = {"++", "--"};
// Identifier refuses these, and Unexpected has a message of its own for them. After a dot they are
// allowed, since Members takes any word there.
const Words kNotPlayable = {"try", "catch", "finally", "throw", "in", "arguments", "getTimer"};
const Words kKeywords = {"var",    "function", "class",    "extends", "static", "if",      "else",
                         "for",    "while",    "do",       "switch",  "case",   "default", "with",
                         "return", "break",    "continue", "new",     "typeof", "delete",  "instanceof"};

class Parser {
public:
    explicit Parser(const Script& script) : m_tokens(ReadTokens(script)) {}

    Node Program() {
        Node block = Make(Kind::Block);
        while (Peek().kind != Token::Kind::End) {
            block.children.push_back(Statement());
        }
        return block;
    }

private:
    const Token& Peek() const { return m_tokens[m_position]; }
    const Token& Previous() const { return m_tokens[m_position > 0 ? m_position - 1 : 0]; }
    // Callers check the kind or text of the token first and do not take End, so m_position stays
    // inside the list.
    std::string Take() { return m_tokens[m_position++].text; }
    // Strings are left out, so that a quoted ';' or 'if' is not taken for syntax.
    bool Sees(std::string_view text) const { return Peek().kind != Token::Kind::String && Peek().text == text; }
    bool SeesAny(const Words& words) const { return Peek().kind != Token::Kind::String && words.contains(Peek().text); }

    bool Accept(std::string_view text) {
        const bool seen = Sees(text);
        m_position += seen ? 1 : 0;
        return seen;
    }

    [[noreturn]] void Unexpected(const std::string& wanted, const ScriptPlace& place) const {
        if (SeesAny(kNotPlayable)) {
            Peek().place.Fail("the player has no '" + Peek().text + "'");
        }
        place.Fail("expected " + wanted + " before '" + Peek().text + "'");
    }

    void Expect(const std::string& text) {
        if (!Accept(text)) {
            // Blames the token before, so that a semicolon missing at the end of a line is
            // reported on that line and not on the next.
            Unexpected("'" + text + "'", Previous().place);
        }
    }

    std::string Identifier() {
        if (Peek().kind != Token::Kind::Word || SeesAny(kKeywords) || SeesAny(kNotPlayable)) {
            Unexpected("a name or a value", Peek().place);
        }
        return Take();
    }

    // The place is that of the token taken last. In Text(kind, Take()) the argument runs before
    // this body, so it is the place of the very token whose text is stored.
    Node Text(Kind kind, std::string text) const { return {kind, Previous().place, std::move(text), {}}; }

    template <class... Children>
    Node Make(Kind kind, Children... children) const {
        // C++ leaves the order of function arguments open, so one call must not hold two arguments
        // that both take tokens. The fold in Adopt keeps the children in the order written.
        return Adopt(Text(kind, ""), std::move(children)...);
    }

    template <class... Children>
    static Node Adopt(Node parent, Children... children) {
        (parent.children.push_back(std::move(children)), ...);
        return parent;
    }

    Node MemberOf(Node object, const std::string& name) const {
        return Make(Kind::Member, std::move(object), Text(Kind::String, name));
    }

    // Statements.

    Node Statement() {
        using Rule = Node (Parser::*)();
        static constexpr std::pair<std::string_view, Rule> kCompound[] = {
            {"{", &Parser::BlockRest}, {"if", &Parser::If},       {"while", &Parser::While},
            {"for", &Parser::For},     {"do", &Parser::DoWhile},  {"switch", &Parser::Switch},
            {"with", &Parser::With},   {"class", &Parser::Class}, {"function", &Parser::NamedFunction},
        };
        // These rules need no semicolon behind them, except the one DoWhile takes itself. Since
        // '{' is matched here, a statement cannot begin with an object literal.
        for (const auto& [word, rule] : kCompound) {
            if (Accept(word)) {
                return (this->*rule)();
            }
        }
        Node statement = SimpleStatement();
        Expect(";");
        return statement;
    }

    Node SimpleStatement() {
        if (Accept("var")) {
            return Variables();
        }
        if (Accept("return")) {
            return Make(Kind::Return, OptionalExpression(";"));
        }
        if (Accept("break")) {
            return Make(Kind::Break);
        }
        if (Accept("continue")) {
            return Make(Kind::Continue);
        }
        // A lone ';' gives a Nothing node, for which the compiler writes no code.
        return OptionalExpression(";");
    }

    Node BlockRest() {
        Node block = Make(Kind::Block);
        // At the end of the script Accept fails and Statement throws, so an unclosed block does
        // not loop on.
        while (!Accept("}")) {
            block.children.push_back(Statement());
        }
        return block;
    }

    Node Variables() {
        Node block = Make(Kind::Block);
        do {
            Node variable = Text(Kind::Var, Identifier());
            // A Var has one child in either case, because the compiler reads children[0] without a
            // check.
            variable.children.push_back(Accept("=") ? Expression() : Node{});
            block.children.push_back(std::move(variable));
        } while (Accept(","));
        return block;
    }

    Node Bracketed() {
        Expect("(");
        Node value = Expression();
        Expect(")");
        return value;
    }

    Node If() {
        Node node = Make(Kind::If, Bracketed());
        node.children.push_back(Statement());
        // In 'if (a) if (b) x; else y;' the inner Statement sees the else first, so it belongs to
        // the nearest if.
        node.children.push_back(Accept("else") ? Statement() : Node{});
        return node;
    }

    Node While() {
        // A while is a for without start and step. The body follows as the fourth child, where the
        // compiler expects it.
        Node node = Make(Kind::For, Node{}, Bracketed(), Node{});
        node.children.push_back(Statement());
        return node;
    }

    Node For() {
        Expect("(");
        Node node = Make(Kind::For, Accept("var") ? Variables() : OptionalExpression(";"));
        // A 'for (k in o)' ends here, with the message that the player has no 'in'.
        Expect(";");
        node.children.push_back(OptionalExpression(";"));
        Expect(";");
        node.children.push_back(OptionalExpression(")"));
        Expect(")");
        node.children.push_back(Statement());
        return node;
    }

    Node DoWhile() {
        Node node = Make(Kind::DoWhile, Statement());
        Expect("while");
        node.children.push_back(Bracketed());
        Expect(";");
        return node;
    }

    Node Switch() {
        Node node = Make(Kind::Switch, Bracketed());
        Expect("{");
        while (!Accept("}")) {
            if (Accept("default")) {
                // A Nothing node in the place of the case value marks the default, so values and
                // bodies still alternate.
                node.children.emplace_back();
            } else {
                Expect("case");
                node.children.push_back(Expression());
            }
            Expect(":");
            Node body = Make(Kind::Block);
            // In 'case 1: case 2: f();' the first case gets an empty Block, which lets it fall
            // through to the second.
            while (!SeesAny({"case", "default", "}"})) {
                body.children.push_back(Statement());
            }
            node.children.push_back(std::move(body));
        }
        return node;
    }

    Node With() {
        Node node = Make(Kind::With, Bracketed());
        node.children.push_back(Statement());
        return node;
    }

    Node NamedFunction() { return FunctionRest(Identifier()); }

    Node FunctionRest(const std::string& name = "") {
        Node function = Text(Kind::Function, name);
        // The parameters come first and the body last, so the body can be found with
        // children.back() whatever their number.
        List("(", ")", [&] { function.children.push_back(Text(Kind::Name, Identifier())); });
        Expect("{");
        function.children.push_back(BlockRest());
        return function;
    }

    // Turns 'class A extends B { function f() {} static var n = 1; }' into four steps: _global.A =
    // an empty function, Extends of _global.A and B, _global.A.prototype.f = the function, and
    // _global.A.n = 1. A field without 'static' is set once on the prototype, not once for each
    // object.
    Node Class() {
        const std::string name = Identifier();
        const Node self = MemberOf(Text(Kind::Name, "_global"), name);
        Node block = Make(Kind::Block, Make(Kind::Assign, self, Make(Kind::Function, Make(Kind::Block))));
        if (Accept("extends")) {
            // This has to stand before the members: the action gives the subclass a new prototype,
            // and members set earlier would go with the old one.
            block.children.push_back(Make(Kind::Extends, self, Postfix()));
        }
        Expect("{");
        while (!Accept("}")) {
            const Node owner = Accept("static") ? self : MemberOf(self, "prototype");
            auto [member, value] = ClassMember();
            if (member == name) {
                // A member named like the class is its constructor. It replaces the empty function
                // in the first assignment, so it is still set before Extends and the members,
                // wherever the class body has it.
                block.children.front().children.back() = std::move(value);
            } else {
                block.children.push_back(Make(Kind::Assign, MemberOf(owner, member), std::move(value)));
            }
        }
        return block;
    }

    std::pair<std::string, Node> ClassMember() {
        if (Accept("function")) {
            return {Identifier(), FunctionRest()};
        }
        Expect("var");
        // Braces fix the order from left to right, so the name is read before the value. Arguments
        // in round brackets would give no such promise.
        std::pair<std::string, Node> field{Identifier(), Accept("=") ? Expression() : Text(Kind::Name, "undefined")};
        Expect(";");
        return field;
    }

    // Expressions.

    template <class ReadItem>
    void List(const std::string& open, const std::string& close, ReadItem readItem) {
        Expect(open);
        // The closing mark is looked for after each comma too, so '[1, 2,]' has two elements and
        // '()' has none.
        while (!Sees(close)) {
            readItem();
            if (!Accept(",")) {
                break;
            }
        }
        Expect(close);
    }

    Node WithExpressions(Node node, const std::string& open, const std::string& close) {
        List(open, close, [&] { node.children.push_back(Expression()); });
        return node;
    }

    Node OptionalExpression(std::string_view end) { return Sees(end) ? Node{} : Expression(); }

    // The recursion on the right makes 'a = b = 3' an Assign to a of the Assign to b. Any
    // expression is accepted as the target here; the compiler's Resolve refuses those that cannot
    // be assigned.
    Node Expression() {
        Node left = Binary(0);
        if (Accept("?")) {
            Node node = Make(Kind::Conditional, std::move(left), Expression());
            Expect(":");
            return Adopt(std::move(node), Expression());
        }
        if (SeesAny(kAssignments)) {
            Node node = Text(Kind::Assign, Take());
            // Drops the '=': '>>>=' leaves '>>>', and '=' leaves an empty text, by which the
            // compiler knows a plain assignment.
            node.text.pop_back();
            return Adopt(std::move(node), std::move(left), Expression());
        }
        return left;
    }

    // Reads operands one level tighter and joins them in a loop, so 'a - b - c' becomes (a - b) -
    // c. In 'a + b * c' the level of '+' asks the next one for its right side and gets b * c
    // whole.
    Node Binary(size_t level) {
        if (level == std::size(kBinaryLevels)) {
            return Unary();
        }
        Node left = Binary(level + 1);
        while (SeesAny(kBinaryLevels[level])) {
            Node node = Text(Kind::Binary, Take());
            left = Adopt(std::move(node), std::move(left), Binary(level + 1));
        }
        return left;
    }

    Node Unary() {
        if (SeesAny(kUnaryOperators) || SeesAny(kSteps)) {
            const Kind kind = SeesAny(kSteps) ? Kind::Prefix : Kind::Unary;
            Node node = Text(kind, Take());
            Node operand = Unary();
            // '-5' becomes a single Number instead of a negation at run time. In '- -5' the
            // operand is '-5' already and stays under a Unary, since a text '--5' would be no
            // number.
            if (node.text == "-" && operand.kind == Kind::Number && !operand.text.starts_with('-')) {
                return Text(Kind::Number, "-" + operand.text);
            }
            return Adopt(std::move(node), std::move(operand));
        }
        Node operand = Postfix();
        return SeesAny(kSteps) ? Adopt(Text(Kind::Postfix, Take()), std::move(operand)) : operand;
    }

    Node Postfix() {
        Node node = Members(Primary());
        while (Sees("(")) {
            // Each round wraps what has been read so far, so 'a.b(1)[2](3)' is a Call whose callee
            // is a Member of the first Call.
            node = Members(WithExpressions(Make(Kind::Call, std::move(node)), "(", ")"));
        }
        return node;
    }

    Node Members(Node node) {
        for (;;) {
            if (Accept(".")) {
                // Keywords are accepted after a dot, so 'a.default' is a member. Identifier is
                // reached here only with a token that is no word, and then it throws.
                node = MemberOf(std::move(node), Peek().kind == Token::Kind::Word ? Take() : Identifier());
            } else if (Accept("[")) {
                node = Make(Kind::Member, std::move(node), Expression());
                Expect("]");
            } else {
                return node;
            }
        }
    }

    Node Primary() {
        if (Peek().kind == Token::Kind::Number) {
            return Text(Kind::Number, Take());
        }
        if (Peek().kind == Token::Kind::String) {
            return Text(Kind::String, Take());
        }
        if (Sees("(")) {
            // The brackets leave no node behind; the shape of the tree keeps the grouping.
            return Bracketed();
        }
        if (Sees("[")) {
            return WithExpressions(Make(Kind::Array), "[", "]");
        }
        if (Sees("{")) {
            return ObjectLiteral();
        }
        if (Accept("function")) {
            return FunctionRest();
        }
        if (Accept("new")) {
            // Uses Members and not Postfix, which would take the '(' as a call. In 'new a.B(1)'
            // the arguments thus go to the New node. The brackets are required even when empty.
            return WithExpressions(Make(Kind::New, Members(Primary())), "(", ")");
        }
        return Text(Kind::Name, Identifier());
    }

    Node ObjectLiteral() {
        Node node = Make(Kind::Object);
        List("{", "}", [&] {
            // A key is stored as a String whether it was quoted or not, so the compiler pushes it
            // as text and does not look up a variable.
            node.children.push_back(Text(Kind::String, Peek().kind == Token::Kind::String ? Take() : Identifier()));
            Expect(":");
            node.children.push_back(Expression());
        });
        return node;
    }

    std::vector<Token> m_tokens;
    size_t m_position = 0;
};

}  // namespace

Node Parse(const Script& script) {
    return Parser(script).Program();
}

}  // namespace tools::movie
