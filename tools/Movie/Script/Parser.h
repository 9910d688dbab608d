// Turns a script into a tree.
#pragma once

#include "tools/Movie/Script/Lexer.h"

namespace tools::movie {

struct Node {
    /// The comments list the text, if any, in quotes, and then the children.
    enum class Kind {
        Nothing,

        Number,       ///< "digits"
        String,       ///< "text"
        Name,         ///< "name"
        Array,        ///< elements
        Object,       ///< name, value, name, value...
        Function,     ///< "name", if it has one; parameter names, body
        Member,       ///< object, key
        Call,         ///< callee, arguments
        New,          ///< constructor, arguments
        Unary,        ///< "operator"; operand
        Binary,       ///< "operator"; left, right
        Conditional,  ///< condition, then, else
        Assign,       ///< "operator" without its "="; target, value
        Prefix,       ///< "++" or "--"; target
        Postfix,      ///< "++" or "--"; target

        Block,    ///< statements
        Var,      ///< "name"; value or Nothing
        If,       ///< condition, then, else or Nothing
        For,      ///< start, condition, step (each may be Nothing), body
        DoWhile,  ///< body, condition
        Switch,   ///< value, then for each case its value (Nothing for the default) and its Block
        With,     ///< object, body
        Extends,  ///< subclass, superclass
        Return,   ///< value or Nothing
        Break,
        Continue,
    };

    Kind kind = Kind::Nothing;
    ScriptPlace place;
    std::string text;
    std::vector<Node> children;

    bool IsName(std::string_view name) const { return kind == Kind::Name && text == name; }
};

/// A Block. A class has become the assignments that build it.
Node Parse(const Script& script);

}  // namespace tools::movie
