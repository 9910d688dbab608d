// How a family of pages is made from its rows of the page table: a list of class names, each with the function
// that builds its page. A family's list stands beside its page classes, so that a class that no other file needs is
// defined whole in its family's source. Main thread only.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// One class name of the page table and how its page is built.
struct PageMaker {
    std::string_view name;
    std::unique_ptr<IPage> (*make)(const PageClassRow& row, CLocalShared& shared);
};

/// Builds `Page` from its row, with the values that set this class name apart from the others built as `Page`.
template <class Page, auto... kValues>
std::unique_ptr<IPage> MakePage(const PageClassRow& row, CLocalShared& shared) {
    return std::make_unique<Page>(row, shared, kValues...);
}

/// The page of the maker named as `row`; null when none of `makers` is.
inline std::unique_ptr<IPage> MakeNamedPage(std::span<const PageMaker> makers, const PageClassRow& row,
                                            CLocalShared& shared) {
    for (const PageMaker& maker : makers) {
        if (maker.name == row.name) {
            return maker.make(row, shared);
        }
    }
    return nullptr;
}

}  // namespace tlayout
