// The character sets and mappings of the word filter's normalisation.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

namespace Sys::xxxFilter::Tables {

// Both ends belong to the range, so a single character is written with first equal to last, as in
// {0x0192, 0x0192}.
struct Range {
    wchar_t first;
    wchar_t last;
};

// Scans the ranges one by one, so a set need be neither sorted nor free of overlaps, and an empty
// set contains nothing. The span lets tables of different lengths share this one function.
constexpr bool Contains(std::span<const Range> set, wchar_t character) {
    return std::ranges::any_of(set, [=](Range range) { return character >= range.first && character <= range.last; });
}

/// A character of `from` becomes its partner in `to`.
struct Mapping {
    // A view and not a copy: the text must outlive the mapping, which the string literals of the
    // tables below do. Should a character stand here twice, the first place wins, because the
    // lookup stops there.
    std::wstring_view from;
    // Paired with `from` by index alone. A character added to or taken from the middle of one
    // string must have its counterpart changed at the same place in the other, or each pair after
    // it shifts.
    std::wstring_view to;

    // Being consteval, it runs while the program is built, so a table of the wrong length stops
    // the build and costs nothing at run time.
    consteval Mapping(std::wstring_view source, std::wstring_view target) : from(source), to(target) {
        // This keeps the index in the call operator within `to`. It compares lengths only: two
        // partners that have changed places still pass.
        if (from.size() != to.size()) {
            throw "every character needs a partner";
        }
    }

    /// Any other character stays.
    constexpr wchar_t operator()(wchar_t character) const {
        // The index found in `from` is used unchanged in `to`. In kVoiced, カ stands at index 1 and
        // so does ガ, so カ becomes ガ.
        const std::size_t position = from.find(character);
        // The fallback lets a mapping run over mixed text, and over text that has been mapped
        // before: full-width Ａ is not in the `from` of kHalfToFull and comes out as it went in.
        return position != from.npos ? to[position] : character;
    }
};

/// Every character of the set becomes the target.
struct LookAlike {
    // It need not be in its own set, since a character that is already the target is left alone
    // anyway.
    wchar_t target;
    // Compared character by character, so width matters: the sets below list １ and ０ in full
    // width, and a half-width 1 or 0 is not replaced. The text should be in full width before
    // these rows are applied.
    std::wstring_view set;
};

// One row of the romaji table, and also the answer of ReadSyllable in Normalize.cpp, where the two
// views may point into the text being read instead of into a literal.
struct Syllable {
    // In full-width capitals, and never empty in the table, as its length is what the reader moves
    // on by. A row that is the beginning of another has to stand after it: Ｎ comes last, because
    // ahead of ＮＡ it would turn ＮＡ into ンア instead of ナ.
    std::wstring_view romaji;
    // May be longer or shorter than the romaji: ＳＨＩ gives the one character シ, and ＦＡ gives the
    // two of ファ. Several spellings may share one result, as ＳＩ and ＳＨＩ do.
    std::wstring_view katakana;
};

/// Latin letters of either width.
constexpr Range kLetters[] = {
    {0x0041, 0x005A}, {0x0061, 0x007A}, {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x017F}, {0x0192, 0x0192},
    {0x01CD, 0x01DC}, {0x01F5, 0x01F5}, {0x01FA, 0x01FF}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},
};

/// Neither the prolonged sound mark nor the blanks are among them.
constexpr Range kSymbols[] = {
    {0x00A7, 0x00A8}, {0x00B0, 0x00B1}, {0x00B4, 0x00B4}, {0x00B6, 0x00B6}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7},
    {0x2010, 0x2010}, {0x2015, 0x2015}, {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2020, 0x2021}, {0x2025, 0x2026},
    {0x2030, 0x2030}, {0x2032, 0x2033}, {0x203B, 0x203B}, {0x2103, 0x2103}, {0x212B, 0x212B}, {0x2190, 0x2193},
    {0x21D2, 0x21D2}, {0x21D4, 0x21D4}, {0x2200, 0x2200}, {0x2202, 0x2203}, {0x2207, 0x2208}, {0x220B, 0x220B},
    {0x221A, 0x221A}, {0x221D, 0x221E}, {0x2220, 0x2220}, {0x2225, 0x2225}, {0x2227, 0x222C}, {0x2234, 0x2235},
    {0x223D, 0x223D}, {0x2252, 0x2252}, {0x2260, 0x2261}, {0x2266, 0x2267}, {0x226A, 0x226B}, {0x2282, 0x2283},
    {0x2286, 0x2287}, {0x22A5, 0x22A5}, {0x2312, 0x2312}, {0x25A0, 0x25A1}, {0x25B2, 0x25B3}, {0x25BC, 0x25BD},
    {0x25C6, 0x25C7}, {0x25CB, 0x25CB}, {0x25CE, 0x25CF}, {0x25EF, 0x25EF}, {0x2605, 0x2606}, {0x2640, 0x2640},
    {0x2642, 0x2642}, {0x266A, 0x266A}, {0x266D, 0x266D}, {0x266F, 0x266F}, {0x3001, 0x3003}, {0x3005, 0x3015},
    {0x309B, 0x309E}, {0x30FB, 0x30FB}, {0x30FD, 0x30FE}, {0x4EDD, 0x4EDD}, {0xFF01, 0xFF01}, {0xFF03, 0xFF06},
    {0xFF08, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF5E}, {0xFFE0, 0xFFE3}, {0xFFE5, 0xFFE5},
};

/// With the voicing and repeat marks.
constexpr Range kKatakana[] = {
    {0x309B, 0x309C},
    {0x30A1, 0x30FA},
    {0x30FD, 0x30FE},
};

// Both widths count as digits, so the tests built on this work before and after a change of width.
constexpr Range kArabicDigits[] = {{L'0', L'9'}, {L'０', L'９'}};
// The single-character numerals, not the letters I, V and X. They are the nine that
// kJapaneseDigits can turn into a digit; Ⅹ, Ⅺ and Ⅻ are left out, so the Japanese trimming keeps
// them.
constexpr Range kRomanOneToNine[] = {{L'Ⅰ', L'Ⅸ'}};
// The range for English, matching the twelve single-character numerals in kEnglishDigits.
constexpr Range kRomanOneToTwelve[] = {{L'Ⅰ', L'Ⅻ'}};
// The ordinary space and the full-width one. Tabs and line breaks are not blanks here.
constexpr std::wstring_view kBlanks = L" \u3000";

// clang-format off

/// The square brackets keep their width.
constexpr Mapping kHalfToFull = {
    L" !\"#$%&'()*+,-./0123456789:;<=>?"
    L"@ABCDEFGHIJKLMNOPQRSTUVWXYZ\\^_`a"
    L"bcdefghijklmnopqrstuvwxyz{|}~｡｢｣"
    L"､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃ"
    L"ﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ",

    L"　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？"
    L"＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ￥＾＿‘ａ"
    L"ｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝￣。「」"
    L"、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテ"
    L"トナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜",
};

/// A kana followed by the voiced mark.
constexpr Mapping kVoiced = {
    L"ウカキクケコサシスセソタチツテトハヒフヘホワヲ",

    L"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボヷヺ",
};

/// A kana followed by the semi-voiced mark.
constexpr Mapping kSemiVoiced = {
    L"ハヒフヘホ",

    L"パピプペポ",
};

/// A few partners are not the true capitals; the dictionaries are written to match.
constexpr Mapping kLowerToUpper = {
    L"abcdefghijklmnopqrstuvwxyzàáâãäå"
    L"æçèéêëìíîïðñòóôõöøùúûüýþÿāăąćĉċč"
    L"ďđēĕėęěĝğġģĥħĩīĭįıĳĵķĺļľŀłńņňŉŋō"
    L"ŏőœŕŗřśŝşšţťŧũūŭůűųŵŷźżžǎǐǒǔǖǘǚǜ"
    L"ǵǻǽǿａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ",

    L"ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅ"
    L"ÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßĀĂĄĆĈĊČ"
    L"ĎĐĒĔĖĘĚĜĞĠĢĤĦĨĪĬĮİĲĴĶĹĻĽĿŁŃŅŇŃŊŌ"
    L"ŎŐŒŔŖŘŚŜŞŠŢŤŦŨŪŬŮŰŲŴŶŹŻŽǍǏǑǓǕǗǙǛ"
    L"ＧǺǼǾＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ",
};

/// With the repeat marks.
constexpr Mapping kHiraganaToKatakana = {
    L"ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただ"
    L"ちぢっつづてでとどなにぬねのはばぱひびぴふぶぷへべぺほぼぽまみむ"
    L"めもゃやゅゆょよらりるれろゎわゐゑをんゔゝゞ",

    L"ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダ"
    L"チヂッツヅテデトドナニヌネノハバパヒビピフブプヘベペホボポマミム"
    L"メモャヤュユョヨラリルレロヮワヰヱヲンヴヽヾ",
};

/// Small and old kana to the plain ones.
constexpr Mapping kKanaFold = {
    L"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮゐゑヰヱヵヶ",

    L"あいうえおつやゆよわアイウエオツヤユヨワいえイエカケ",
};

/// Letters with diacritics, and near relations, to their base letters.
constexpr Mapping kLetterFold = {
    L"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàá"
    L"âãäåçèéêëìíîïðñòóôõöøùúûüýþÿĀāĂă"
    L"ĄąĆćĈĉĊċČčĎďĐđĒēĔĕĖėĘęĚěĜĝĞğĠġĢģ"
    L"ĤĥĦħĨĩĪīĬĭĮįİıĴĵĶķĸĹĺĻļĽľĿŀŁłŃńŅ"
    L"ņŇňŉŊŋŌōŎŏŐőŔŕŖŗŘřŚśŜŝŞşŠšŢţŤťŦŧ"
    L"ŨũŪūŬŭŮůŰűŲųŴŵŶŷŸŹźŻżŽžǍǎǏǐǑǒǓǔǕ"
    L"ǖǗǘǙǚǛǜǵǺǻǾǿαβẀẁẂẃẄẅ",

    L"AAAAAACEEEEIIIIDNOOOOOOUUUUYbBaa"
    L"aaaaceeeeiiiionoooooouuuuyyyAaAa"
    L"AaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGg"
    L"HhHhIiIiIiIiIiJjKkKLlLlLlLlLlNnN"
    L"nNnnNnOoOoOoRrRrRrSsSsSsSsTtTtTt"
    L"UuUuUuUuUuUuWwYyYZzZzZzＡａＩｉＯｏＵｕＵ"
    L"ｕＵｕＵｕＵｕｇAaOoａｂWwWwWw",
};

/// Roman numerals and kanji.
constexpr Mapping kJapaneseDigits = {
    L"ⅠⅡⅢⅣⅤⅥⅦⅧⅨ零一壱二弐三参四五六七八九",

    L"１２３４５６７８９０１１２２３３４５６７８９",
};

/// Roman numerals, by their last decimal digit.
constexpr Mapping kEnglishDigits = {
    L"ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫIVXＩＶＸ",

    L"１２３４５６７８９０１２150１５０",
};

// clang-format on

constexpr LookAlike kHyphens = {L'－', L"￣＿―‐～ー→←⇒⇔─━一"};
// The two escapes are the Greek capital omicron and the Cyrillic capital O, which look just like
// the Latin letter. The full-width zero is in the set too, so digits have to be extracted before
// this row is applied, or １０ has lost its zero.
constexpr LookAlike kRings = {L'Ｏ', L"〇○◇◯０\u039F\u041E"};
// Takes the full-width １ as well. After it, Japanese digit extraction no longer finds that digit,
// while the English one does, since kEnglishDigits reads Ｉ as １.
constexpr LookAlike kStrokes = {L'Ｉ', L"！｜１"};

// The rows run one after the other over the whole text. No set holds the target of another row, so
// their order does not matter; a new row should keep it so, or its result may be replaced again.
// The hyphen row also takes the prolonged sound mark and the kanji for one. Its target is among
// kSymbols while the prolonged sound mark is not, so removing symbols afterwards deletes a mark
// that would have stayed had the symbols been removed first.
constexpr LookAlike kJapaneseLookAlikes[] = {kHyphens, kRings, {L'ロ', L"□"}, {L'オ', L"ヲ"}, kStrokes};
// Without the rows for ロ and オ, which concern katakana. The at sign is matched in full width here;
// ReplaceAtSigns takes both widths.
constexpr LookAlike kEnglishLookAlikes[] = {kHyphens, kRings, kStrokes, {L'Ａ', L"＠"}};

// clang-format off

/// Tried in this order.
constexpr Syllable kSyllables[] = {
    {L"ＫＡ", L"カ"}, {L"ＫＩ", L"キ"}, {L"ＫＵ", L"ク"}, {L"ＫＥ", L"ケ"},
    {L"ＫＯ", L"コ"}, {L"ＳＡ", L"サ"}, {L"ＳＩ", L"シ"}, {L"ＳＨＩ", L"シ"},
    {L"ＳＵ", L"ス"}, {L"ＳＥ", L"セ"}, {L"ＳＯ", L"ソ"}, {L"ＴＡ", L"タ"},
    {L"ＴＩ", L"チ"}, {L"ＣＨＩ", L"チ"}, {L"ＴＵ", L"ツ"}, {L"ＴＳＵ", L"ツ"},
    {L"ＴＥ", L"テ"}, {L"ＴＯ", L"ト"}, {L"ＮＡ", L"ナ"}, {L"ＮＩ", L"ニ"},
    {L"ＮＵ", L"ヌ"}, {L"ＮＥ", L"ネ"}, {L"ＮＯ", L"ノ"}, {L"ＨＡ", L"ハ"},
    {L"ＨＩ", L"ヒ"}, {L"ＨＵ", L"フ"}, {L"ＦＵ", L"フ"}, {L"ＨＥ", L"ヘ"},
    {L"ＨＯ", L"ホ"}, {L"ＭＡ", L"マ"}, {L"ＭＩ", L"ミ"}, {L"ＭＵ", L"ム"},
    {L"ＭＥ", L"メ"}, {L"ＭＯ", L"モ"}, {L"ＹＡ", L"ヤ"}, {L"ＹＵ", L"ユ"},
    {L"ＹＯ", L"ヨ"}, {L"ＲＡ", L"ラ"}, {L"ＲＩ", L"リ"}, {L"ＲＵ", L"ル"},
    {L"ＲＥ", L"レ"}, {L"ＲＯ", L"ロ"}, {L"ＬＡ", L"ラ"}, {L"ＬＩ", L"リ"},
    {L"ＬＵ", L"ル"}, {L"ＬＥ", L"レ"}, {L"ＬＯ", L"ロ"}, {L"ＷＡ", L"ワ"},
    {L"ＷＯ", L"ヲ"}, {L"ＧＡ", L"ガ"}, {L"ＧＩ", L"ギ"}, {L"ＧＵ", L"グ"},
    {L"ＧＥ", L"ゲ"}, {L"ＧＯ", L"ゴ"}, {L"ＺＡ", L"ザ"}, {L"ＺＩ", L"ジ"},
    {L"ＪＩ", L"ジ"}, {L"ＺＵ", L"ズ"}, {L"ＺＥ", L"ゼ"}, {L"ＺＯ", L"ゾ"},
    {L"ＤＡ", L"ダ"}, {L"ＤＩ", L"ヂ"}, {L"ＤＵ", L"ヅ"}, {L"ＤＥ", L"デ"},
    {L"ＤＯ", L"ド"}, {L"ＢＡ", L"バ"}, {L"ＢＩ", L"ビ"}, {L"ＢＵ", L"ブ"},
    {L"ＢＥ", L"ベ"}, {L"ＢＯ", L"ボ"}, {L"ＰＡ", L"パ"}, {L"ＰＩ", L"ピ"},
    {L"ＰＵ", L"プ"}, {L"ＰＥ", L"ペ"}, {L"ＰＯ", L"ポ"}, {L"ＫＹＡ", L"キャ"},
    {L"ＫＹＵ", L"キュ"}, {L"ＫＹＯ", L"キョ"}, {L"ＳＹＡ", L"シャ"}, {L"ＳＨＡ", L"シャ"},
    {L"ＳＹＵ", L"シュ"}, {L"ＳＨＵ", L"シュ"}, {L"ＳＹＯ", L"ショ"}, {L"ＳＨＯ", L"ショ"},
    {L"ＣＹＡ", L"チャ"}, {L"ＣＨＡ", L"チャ"}, {L"ＣＹＵ", L"チュ"}, {L"ＣＨＵ", L"チュ"},
    {L"ＣＹＯ", L"チョ"}, {L"ＣＨＯ", L"チョ"}, {L"ＮＹＡ", L"ニャ"}, {L"ＮＹＵ", L"ニュ"},
    {L"ＮＹＯ", L"ニョ"}, {L"ＨＹＡ", L"ヒャ"}, {L"ＨＹＵ", L"ヒュ"}, {L"ＨＹＯ", L"ヒョ"},
    {L"ＦＡ", L"ファ"}, {L"ＦＩ", L"フィ"}, {L"ＦＥ", L"フェ"}, {L"ＦＯ", L"フォ"},
    {L"ＭＹＡ", L"ミャ"}, {L"ＭＹＵ", L"ミュ"}, {L"ＭＹＯ", L"ミョ"}, {L"ＲＹＡ", L"リャ"},
    {L"ＬＹＡ", L"リャ"}, {L"ＲＹＵ", L"リュ"}, {L"ＬＹＵ", L"リュ"}, {L"ＲＹＯ", L"リョ"},
    {L"ＬＹＯ", L"リョ"}, {L"ＧＹＡ", L"ギャ"}, {L"ＧＹＵ", L"ギュ"}, {L"ＧＹＯ", L"ギョ"},
    {L"ＪＡ", L"ジャ"}, {L"ＪＹＡ", L"ジャ"}, {L"ＪＵ", L"ジュ"}, {L"ＪＹＵ", L"ジュ"},
    {L"ＪＯ", L"ジョ"}, {L"ＪＹＯ", L"ジョ"}, {L"ＢＹＡ", L"ビャ"}, {L"ＢＹＵ", L"ビュ"},
    {L"ＢＹＯ", L"ビョ"}, {L"ＰＹＡ", L"ピャ"}, {L"ＰＹＵ", L"ピュ"}, {L"ＰＹＯ", L"ピョ"},
    {L"ＶＡ", L"ヴァ"}, {L"ＶＩ", L"ヴィ"}, {L"ＶＵ", L"ヴ"}, {L"ＶＥ", L"ヴェ"},
    {L"ＶＯ", L"ヴォ"}, {L"Ａ", L"ア"}, {L"Ｉ", L"イ"}, {L"Ｕ", L"ウ"},
    {L"Ｅ", L"エ"}, {L"Ｏ", L"オ"}, {L"Ｎ", L"ン"},
};

// clang-format on

}  // namespace Sys::xxxFilter::Tables
