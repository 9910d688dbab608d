#include <gmock/gmock.h>

#include <map>
#include <random>

#include "ostrel/Script/Array.h"
#include "ostrel/Script/VM.h"
#include "ostrel/Support/Text.h"
#include "tests/ostrel/Support/TestPlayer.h"

namespace ostrel::test {
namespace {

using testing::HasSubstr;

constexpr abstract::Alloc kHeap{std::malloc, std::free};

// The hash as the table's layout is defined: each byte sign-extended and ORed into its word, four at a time.
ui32 ByteWiseHash(std::string_view text) {
    constexpr ui32 kMultiplier = 0x5BD1E995;
    const auto mix = [](ui32 hash, ui32 word) {
        word *= kMultiplier;
        word = (word ^ (word >> 24)) * kMultiplier;
        return (hash * kMultiplier) ^ word;
    };
    ui32 hash = 0xDEADBEEF;
    size_t at = 0;
    for (; at + 4 <= text.size(); at += 4) {
        ui32 word = 0;
        for (size_t byte = 0; byte < 4; ++byte) {
            word |= static_cast<ui32>(static_cast<signed char>(text[at + byte])) << (8 * byte);
        }
        hash = mix(hash, word);
    }
    ui32 tail = 0;
    for (size_t byte = 0; at + byte < text.size(); ++byte) {
        tail |= static_cast<ui32>(static_cast<signed char>(text[at + byte])) << (8 * byte);
    }
    hash = mix(mix(hash, tail), static_cast<ui32>(text.size()));
    hash = (hash ^ (hash >> 13)) * kMultiplier;
    return hash ^ (hash >> 15);
}

TEST(Symbols, HashSignExtendsEveryByte) {
    std::string text;
    for (int length = 0; length < 40; ++length) {
        EXPECT_EQ(SymbolTable::hash(text), ByteWiseHash(text)) << length;
        // Plain bytes, and now and then one from 0x80 up, at every place in a word.
        text += static_cast<char>(length % 5 == 3 ? 0x80 + length : 'a' + length % 26);
    }
}

TEST(Symbols, EqualTextsShareOneSymbol) {
    SymbolTable table(&kHeap);
    EXPECT_EQ(table.find("toString")->id(), 33U);
    EXPECT_EQ(table.find("absent"), nullptr);
    EXPECT_EQ(table.intern("first")->id(), 56U);

    // Short and long texts, high bytes and zero bytes, across several growths of the table.
    std::string text;
    std::vector<const Symbol*> symbols;
    for (int length = 0; length < 300; ++length) {
        symbols.push_back(table.intern(text));
        text += static_cast<char>(length * 37);
    }
    for (size_t length = 0; length < symbols.size(); ++length) {
        const std::string_view whole(text.data(), length);
        EXPECT_EQ(symbols[length]->view(), whole);
        EXPECT_EQ(symbols[length]->text()[length], '\0');
        // The join's hash goes on from its head's, whatever the head's length and bytes.
        const Symbol* head = table.intern(whole.substr(0, length / 3));
        EXPECT_EQ(table.intern_concat(*head, whole.substr(length / 3)), symbols[length]);
    }

    // Joins of symbols, many to each slot of the joins remembered and each one again, and again after a reset, when
    // the same addresses may hold other texts.
    for (int round = 0; round < 2; ++round) {
        std::vector<const Symbol*> parts;
        for (int part = 0; part < 40; ++part) {
            parts.push_back(table.intern("p" + std::to_string(part + 100 * round)));
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (const Symbol* head : parts) {
                for (const Symbol* tail : parts) {
                    const std::string joined = std::string(head->view()) + std::string(tail->view());
                    ASSERT_EQ(table.concat(*head, *tail), table.intern(joined)) << joined;
                }
            }
        }
        table.reset();
    }
    EXPECT_EQ(table.find("first"), nullptr);
    EXPECT_STREQ(table.symbol(SymbolId::Function)->text(), "Function");
}

TEST(Symbols, IntegerTextsAreTheirDecimals) {
    SymbolTable table(&kHeap);
    // Values that share a slot of the remembered texts, in both orders, and the ends of the range.
    for (int pass = 0; pass < 2; ++pass) {
        for (const si32 value : {0, 7, -7, 255, 511, -1, 255, kIntMin, kIntMax, 1 << 8, -(1 << 8)}) {
            const Symbol* text = table.integer_text(value);
            EXPECT_EQ(text->view(), std::to_string(value));
            EXPECT_EQ(text, table.intern(std::to_string(value)));
        }
    }
}

TEST(Symbols, TransientSymbolsGoWhenNothingMarksThem) {
    SymbolTable table(&kHeap);
    const Symbol* kept = table.intern("kept");
    const Symbol* promoted = table.intern_transient("promoted");
    EXPECT_EQ(table.intern("promoted"), promoted);
    const Symbol* held = table.intern_transient("held");
    const Symbol* long_held = table.intern_transient(std::string(100, 'h'));
    const size_t size = table.size();
    size_t blocks = 0;
    for (int round = 0; round < 3; ++round) {
        for (int number = 0; number < 1000; ++number) {
            table.intern_transient("t" + std::to_string(number));
            table.intern_transient(std::string(70, 'x') + std::to_string(number));
        }
        EXPECT_TRUE(table.collection_due());
        held->mark_in_use();
        long_held->mark_in_use();
        EXPECT_EQ(table.collect(), round == 0 ? 2000U : 2001U);
        EXPECT_EQ(table.size(), size);
        // The freed records and ids serve the next round.
        blocks = round == 0 ? table.pool_blocks() : blocks;
        EXPECT_EQ(table.pool_blocks(), blocks);
        EXPECT_LE(table.intern_transient("fresh")->id(), size + 2000);
    }
    EXPECT_EQ(table.find("t1"), nullptr);
    EXPECT_EQ(table.find("held"), held);
    EXPECT_EQ(table.intern_transient(std::string(100, 'h')), long_held);
    EXPECT_EQ(long_held->view(), std::string(100, 'h'));

    // Unmarked, the transient ones go, and the others stay.
    EXPECT_EQ(table.collect(), 3U);
    EXPECT_EQ(table.find("kept"), kept);
    EXPECT_EQ(table.find("promoted"), promoted);
    EXPECT_EQ(table.find("held"), nullptr);

    // Room made beforehand serves the short texts of a first round, and the rounds after it need no more.
    SymbolTable fresh(&kHeap);
    fresh.reserve_transients();
    const size_t reserved = fresh.pool_blocks();
    for (int round = 0; round < 3; ++round) {
        for (int number = 0; number < 24; ++number) {
            fresh.intern_transient("r" + std::to_string(round * 24 + number));
        }
        EXPECT_EQ(fresh.collect(), 24U);
    }
    EXPECT_EQ(fresh.pool_blocks(), reserved);

    // What the table remembers of joins and numbers forgets the freed symbols, whose records go to new texts.
    const Symbol* head = table.intern("a");
    const Symbol* tail = table.intern("b");
    EXPECT_EQ(table.concat(*head, *tail)->view(), "ab");
    EXPECT_EQ(table.integer_text(5)->view(), "5");
    EXPECT_EQ(table.collect(), 2U);
    table.intern_transient("zz");
    table.intern_transient("y");
    EXPECT_EQ(table.concat(*head, *tail)->view(), "ab");
    EXPECT_EQ(table.integer_text(5)->view(), "5");
}

// Random joins, numbers, keeps and collections, against a model of what each held symbol says. The symbols that are
// held are marked before each collection, as the player marks what its values hold; the others may go, and their
// records serve the next texts. Whatever the table remembers of joins and numbers must give the texts that they make,
// and the same symbols as the texts themselves, however often the records under them have changed hands.
TEST(Symbols, JoinsAndNumbersStayRightAcrossCollections) {
    SymbolTable table(&kHeap);
    std::mt19937 random(7);
    std::map<const Symbol*, std::string> held;
    const auto pick = [&]() -> const Symbol* {
        if (held.empty() || random() % 4 == 0) {
            return table.intern_transient("s" + std::to_string(random() % 30));
        }
        auto at = held.begin();
        std::advance(at, static_cast<long>(random() % held.size()));
        return at->first;
    };
    const auto check = [&](const Symbol* symbol, const std::string& text) {
        ASSERT_EQ(symbol->view(), text);
        ASSERT_EQ(table.intern_transient(text), symbol) << text;
    };
    for (int step = 0; step < 20000; ++step) {
        switch (random() % 8) {
        case 0:
        case 1:
        case 2: {
            const Symbol* head = pick();
            const Symbol* tail = pick();
            const std::string joined = std::string(head->view()) + std::string(tail->view());
            const Symbol* result = table.concat(*head, *tail);
            check(result, joined);
            if (joined.size() < 12 && random() % 2 == 0) {
                held.emplace(result, joined);
            }
            break;
        }
        case 3: {
            const auto value = static_cast<si32>(random() % 600) - 300;
            const Symbol* text = table.integer_text(value);
            check(text, std::to_string(value));
            if (random() % 3 == 0) {
                held.emplace(text, std::to_string(value));
            }
            break;
        }
        case 4:
            if (const Symbol* symbol = pick(); random() % 8 == 0) {
                table.intern(symbol->view());
                held.emplace(symbol, std::string(symbol->view()));
            }
            break;
        case 5:
            // Let go of some.
            for (auto at = held.begin(); at != held.end();) {
                at = random() % 3 == 0 && !at->first->is_kept() ? held.erase(at) : std::next(at);
            }
            break;
        default:
            for (const auto& [symbol, text] : held) {
                symbol->mark_in_use();
            }
            table.collect();
            for (const auto& [symbol, text] : held) {
                check(symbol, text);
            }
            break;
        }
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

TEST(Symbols, TheMapAgreesWithAStandardOne) {
    SymbolTable table(&kHeap);
    SymbolMap<int> map(kHeap);
    std::map<const Symbol*, int> model;
    std::mt19937 random(1);
    for (int step = 0; step < 5000; ++step) {
        const Symbol* key = table.intern(std::to_string(random() % 40));
        const int* value = map.find(key);
        ASSERT_EQ(value != nullptr ? *value : -1, model.contains(key) ? model[key] : -1);
        if (random() % 2 == 0) {
            map[key] = model[key] = step;
        } else {
            ASSERT_EQ(map.erase(key), model.erase(key) == 1);
        }
    }
}

TEST(Support, FormattingIsBounded) {
    char buffer[8];
    EXPECT_EQ(sprintf_s(buffer, sizeof(buffer), "%s", "0123456789"), 10);
    EXPECT_STREQ(buffer, "0123456");
    _snprintf_s(buffer, sizeof(buffer), 3, "%d", 12345);
    EXPECT_STREQ(buffer, "12");

    EXPECT_EQ(debug_print("x=%d", 5), 0);
    CapturedOutput output;
    EXPECT_EQ(debug_print("%100d", 5), 100);
}

TEST(SupportDeathTest, MisuseEndsTheProcess) {
    EXPECT_EXIT(Stack(kHeap).pop(), testing::ExitedWithCode(1), "Assertion \"!empty\\(\\)\"");
    EXPECT_DEATH(Vector<int>(1, 0, Allocator<int>(nullptr)), "m_alloc != __null");
}

class Values : public testing::Test {
protected:
    Any text(const char* characters) { return vm.intern(characters); }
    std::string show(const Any& value) { return vm.to_string(value)->text(); }

    Ptr<Array> array(std::initializer_list<Any> elements) {
        const Ptr<Array> result = vm.make<Array>();
        for (const Any& element : elements) {
            result->append(element);
        }
        return result;
    }

    TestPlayer player;
    VM& vm = player.vm();
};

TEST_F(Values, WeakValuesNeitherHoldNorDangle) {
    Any strong = vm.make_object();
    const Any weak = strong.weak_copy();
    Any& alias = strong;
    strong = alias;
    EXPECT_EQ(strong.base()->ref_count(), 1);
    EXPECT_TRUE(weak.is_same(strong));

    Any copy = weak;
    strong = Any();
    EXPECT_NE(weak.as<Object>(), nullptr) << "a copy is an ordinary value";
    copy = Any();
    EXPECT_EQ(weak.as<Object>(), nullptr);
    EXPECT_TRUE(Any(weak).is_undefined());
}

TEST_F(Values, ExactIntegers) {
    const std::tuple<Any, si32, bool> cases[] = {
        {text("0x10"), 16, true}, {text("010"), 8, true},   {text(""), 0, false},   {text("3x"), 3, false},
        {2.0F, 2, true},          {1.5F, 1, false},         {kNaN, kIntMin, false}, {true, 0, false},
        {text("09"), 0, false},   {text("-12"), -12, true}, {text("0"), 0, true},   {text("+5"), 5, true}};
    for (const auto& [value, number, is_exact] : cases) {
        bool exact = !is_exact;
        EXPECT_EQ(VM::to_int_exact(value, exact), number) << show(value);
        EXPECT_EQ(exact, is_exact) << show(value);
    }
}

// Short runs of digits are read without the C library, and must read as it reads them.
TEST_F(Values, NumbersInTexts) {
    const std::tuple<const char*, const char*, const char*, si32> cases[] = {
        // text, to_number, to_float, to_int
        {"12", "12", "12", 12},
        {"-0", "-0", "-0", 0},
        {"0012", "12", "12", 12},
        {"999999999", "1e+09", "1e+09", 999999999},
        {"1234567890", "1.234568e+09", "1.234568e+09", 1234567890},
        {"12abc", "12", "NaN", 12},
        {" 42", "42", "42", 42},
        {"-", "0", "NaN", 0},
        {"", "0", "NaN", 0},
    };
    for (const auto& [numeral, number, real, integer] : cases) {
        const Any value = text(numeral);
        EXPECT_EQ(show(VM::to_number(value)), number) << numeral;
        EXPECT_EQ(show(VM::to_float(value)), real) << numeral;
        EXPECT_EQ(VM::to_int(value), integer) << numeral;
    }
}

TEST_F(Values, Ranges) {
    const Ptr<Array> numbers = array({1, 2, 3, 4});
    EXPECT_EQ(show(numbers->remove_range(1, 2)), "2,3");
    EXPECT_EQ(show(numbers->truncate(4)), "");
    EXPECT_EQ(show(numbers), "1,4,null,null");

    const Native splice = [](VM& machine) { machine.push(machine.argument(0).as<Array>()->replace_range(1, 2, 3)); };
    for (const si32 argument : {9, 8, 2, 1}) {
        vm.push(argument);
    }
    EXPECT_EQ(show(vm.call_native(splice, numbers, 4)), "4,null");
    EXPECT_EQ(show(numbers), "1,8,9,undefined,null");
    EXPECT_EQ(numbers->length(), 5);

    EXPECT_EQ(vm.make<Array>(-1)->length(), -1);
    EXPECT_EQ(vm.make<Array>(kIntMax)->length(), 0);
    EXPECT_THAT(player.output.take(), HasSubstr("cannot hold"));
}

TEST_F(Values, Sorting) {
    const std::pair<si32, const char*> cases[] = {{0, "10,9,B,a"},
                                                  {kSortNumeric, "9,10,B,a"},
                                                  {kSortCaseInsensitive, "10,9,a,B"},
                                                  {kSortNumeric | kSortDescending | kSortUnique, "a,B,10,9"}};
    for (const auto& [flags, sorted] : cases) {
        const Ptr<Array> mixed = array({text("a"), 10, text("B"), 9.0F});
        EXPECT_TRUE(mixed->sort(Any(), flags));
        EXPECT_EQ(show(mixed), sorted);
    }

    const Ptr<Array> twins = array({30, 10, 20, 10});
    EXPECT_FALSE(twins->sort(Any(), kSortUnique));
    const Ptr<Array> indices = vm.make<Array>();
    EXPECT_TRUE(twins->sort_indexed(Any(), 0, *indices));
    EXPECT_EQ(show(indices) + " " + show(twins), "1,3,2,0 30,10,20,10");

    const Native by_length = [](VM& machine) {
        machine.push(
            static_cast<si32>(machine.argument(1).symbol()->length() - machine.argument(2).symbol()->length()));
    };
    const Ptr<Array> numbers = array({100, 5, 20});
    numbers->sort(by_length, kSortNumeric);
    EXPECT_EQ(show(numbers), "5,20,100") << "a comparator receives strings";
}

TEST_F(Values, SortingSurvivesAnyComparator) {
    const Ptr<Array> numbers = vm.make<Array>();
    for (si32 number = 0; number < 100; ++number) {
        numbers->append(number);
    }
    const std::string ordered = show(numbers);
    vm.global_object().put("victim", numbers);
    const Native hostile = [](VM& machine) {
        machine.variable(machine.intern("victim")).as<Array>()->resize(0);
        machine.push(-1);
    };
    numbers->sort(hostile, 0);
    numbers->sort(Any(), kSortNumeric);
    EXPECT_EQ(show(numbers), ordered);
}

TEST_F(Values, SortingOnFields) {
    const Ptr<Array> rows = vm.make<Array>();
    for (const auto& [team, score] : {std::pair{"b", 9}, {"a", 9}, {"B", 10}, {"a", 100}}) {
        const ObjectPtr row = vm.make_object();
        row->put("team", text(team));
        row->put("score", score);
        rows->append(row);
    }
    rows->sort_on(*array({text("team"), text("score")}),
                  *array({si32{kSortCaseInsensitive}, kSortNumeric | kSortDescending}));
    std::string order;
    for (const Any& row : rows->elements()) {
        order += show(vm.get_member(row, vm.intern("team"))) + show(vm.get_member(row, vm.intern("score"))) + " ";
    }
    EXPECT_EQ(order, "a100 a9 B10 b9 ");
}

// A call's result moves down to the element at its base. A call that left nothing there gives undefined, over whatever
// an earlier value left in that element; at the very end of the storage the stack grows for it.
TEST_F(Values, TheStackKeepsACallsResultAtItsBase) {
    Stack& stack = vm.stack();
    const size_type start = stack.size();
    stack.push(1.0F);
    stack.push(2.0F);
    stack.push(3.0F);
    stack.keep_top_at(start);
    EXPECT_EQ(stack.size(), start + 1);
    EXPECT_EQ(show(stack.top()), "3");

    stack.pop();
    stack.keep_top_at(start);
    EXPECT_EQ(stack.size(), start + 1);
    EXPECT_TRUE(stack.top().is_undefined()) << show(stack.top());

    while (stack.size() < stack.capacity()) {
        stack.push(text("left"));
    }
    const size_type end = stack.size();
    stack.keep_top_at(end);
    EXPECT_EQ(stack.size(), end + 1);
    EXPECT_LE(stack.size(), stack.capacity());
    EXPECT_TRUE(stack.top().is_undefined()) << show(stack.top());
    stack.resize(start);
}

}  // namespace
}  // namespace ostrel::test
