// The text of a colour file. Its wording and spacing are fixed, so that a file that is saved again differs only where
// a colour does.
#include <sstream>

#include "APP/Game/Car/Color/BodyColor.h"
#include "common/Text.h"

namespace {

// Writes a colour file as Lua source: a heading, the tables of colours, and the functions that
// look values up in them. The three public block functions each fill a stream of their own, and
// formatBodyColorFile joins their texts. The blocks depend on each other by name: the functions
// use DEBUG_CODE from the heading, and COLOR_MAX, ColorList and the other limits from the
// variables. The order of values inside a colour is what readBodyColor counts by, so writer and
// reader must change together.
struct Heading {
    const char* file;
    const char* brief;
};

/// By BodyColorKind.
constexpr Heading kHeadings[] = {
    {"/\t@file\t\tgetDefaultColor.lua\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t/\n",
     "/\t@brief\t\tデフォルトの車シェーダーパラメータを取得\t\t\t\t\t\t\t\t\t\t\t/\n"},
    {"/\t@file\t\tgetCustomColor.lua\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t/\n",
     "/\t@brief\t\tカスタムの車シェーダーパラメータを取得\t\t\t\t\t\t\t\t\t\t\t/\n"},
    {"/\t@file\t\tLibraryColor.lua\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t/\n",
     "/\t@brief\t\t色ライブラリの車シェーダーパラメータを取得\t\t\t\t\t\t\t\t\t\t\t/\n"},
};

// The comment must bring its own "--" and line feed, or the lower rule would run into it.
std::string Banner(const std::string& comment) {
    constexpr int kRuleLength = 102;
    const std::string rule = "-- " + std::string(kRuleLength, '-') + "\n";
    return rule + comment + rule;
}

// The heading lies inside a Lua block comment, from "--[[" to "]]", so its lines need no "--" of
// their own. DEBUG_CODE decides whether the lookup functions print why they found nothing.
void WriteHeader(std::ostream& out, BodyColorKind kind, bool isDebug) {
    constexpr int kTopLength = 83;
    out << "--[[!" << std::string(kTopLength, '=') << "/\n"
        << kHeadings[kind].file << kHeadings[kind].brief << "/" << std::string(kTopLength + 1, '=') << "]]--\n\n"
        << (isDebug ? "DEBUG_CODE =  1\n" : "DEBUG_CODE =  0\n") << "\n";
}

// The comment lands behind the name's comma, so it must be empty or start with "--"; anything else
// would be read as part of the table.
void WriteColor(std::ostream& out, std::size_t index, const BodyColor& color, const std::string& comment) {
    const auto writeRow = [&](const qoVector4& row, const char* label) {
        out << "\t\t\t" << formatBodyColorRow(row.x, row.y, row.z, row.w) << "\t--" << label << "\n";
    };
    // Takes floats and integers alike. The stream's default format keeps six significant digits
    // and drops needless zeros: 0.04f is written as 0.04, and 1.0f as 1.
    const auto writeValue = [&](auto value, const char* label) { out << "\t\t\t" << value << ", --" << label << "\n"; };

    out << "\t{\n"
        << "\t\tname\t= \"type" << index << "\"," << comment << "\n"
        << "\t\tListVec4 = {\n";
    // Rows 0, 1 and 2 for GetShaderCarVec4.
    writeRow(color.bodycolor0, "bodycolor[ 0 ]\t\tボディカラー1");
    writeRow(color.bodycolor1, "bodycolor[ 1 ]\t\tボディカラー2");
    writeRow(color.specColor, "specColor\t\t\tスペキュラカラー");
    out << "\t\t},\n"
        << "\t\tListFloat = {\n";
    // Places 0 to 3 for GetShaderCarFloat.
    writeValue(color.specular, "specular\t\t\tスペキュラパワー");
    writeValue(color.reflect, "reflect\t\t\tリフレクトパワー");
    writeValue(color.cosinepower, "cosinepower\t\tコサインパワー");
    writeValue(color.fresnelColDef, "fresnelColDef\t\tフレネルカラーの係数");
    out << "\t\t},\n"
        << "\t\tListInt = {\n";
    // In the order of BodyColorInt.
    writeValue(color.iconId, "icon id\t\t\t色別のアイコンID");
    writeValue(color.libraryNum, "color library num\t色ライブラリのナンバー");
    writeValue(color.feelType, "color feel type\t色の質感の種類");
    out << "\t\t},\n"
        << "\t},\t-- end type" << index << "\n";
}

// Lua tables count from 1 but the colour names from 0, so colour 0 is "type0" in ColorList[ 1 ].
// The search goes by name and keeps callers clear of that shift; an unknown colour gives nil.
void WriteSearch(std::ostream& out) {
    out << "\n"
        << Banner("-- カラーリストの最大数を返す\n")
        << "function ColorMax( )\n"
           "\treturn COLOR_MAX\n"
           "end\n\n"
        << Banner("-- 該当するカラーリストを取得\n")
        << "\n"
           "function ColorNameSearch( col )\n"
           "\tlocal member = ColorMax()\n\n"
           "\tfor i = 1, member do\n\n"
           "\tlocal col_name = \"type\" .. col\n"
           "\t\tif ColorList[ i ].name == col_name then\n"
           "\t\t\treturn ColorList[ i ]\n"
           "\t\tend\n"
           "\tend\n\n"
           "\tif DEBUG_CODE ==  1 then print( \"[lua::ColorNameSearch] not found \" .. col_name ) end\n\n"
           "\treturn nil\n"
           "end\n\n";
}

/// `type` is Vec4, Float or Int.
void WriteGetter(std::ostream& out, const std::string& type, const char* limit, bool isVector) {
    // Ends inside an open Lua string. Each use below supplies the rest of the message, the closing
    // quote and the end of the statement.
    const std::string debug = "\t\tif DEBUG_CODE ==  1 then print( \"[lua::GetShaderCar" + type + "] ";
    // The Lua function takes `type` from 0 and adds one for the table. With VEC4_MAX at 3, type 2
    // becomes 3 and passes, while type 3 becomes 4 and gives nil. `limit` is written as a name, so
    // its value is looked up when the function runs.
    out << Banner("-- ShaderCar" + type + "情報を取り出す\n") << "function GetShaderCar" << type
        << (isVector ? "( col, type, xyz )\n\n" : "( col, type )\n\n") << "\tlocal list = ColorNameSearch( col )\n\n"
        << "\tif list == nil then\n"
        << debug << "not found \" .. col_name ) end\n"
        << "\t\t\treturn nil\n\tend\n\n"
        << "\tlocal num = type + 1\n\n"
        << "\tif " << limit << " < num then\n"
        << debug << "type over property \" .. \" \" .. num ) end\n"
        << "\t\treturn nil\n\tend\n\n";
    // Only a row has components: xyz runs from 0 to 3 and is shifted by one like `type`.
    if (isVector) {
        out << "\tif 4 <= xyz then\n"
            << debug << "xyz over property \" .. \" \" .. xyz ) end\n"
            << "\t\treturn nil\n\tend\n\n"
            << "\tlocal axis = xyz + 1\n";
    }
    out << "\tlocal data = list.List" << type << (isVector ? "[ num ][ axis ];\n\n" : "[ num ];\n\n")
        << "\tif data == nil then\n"
        << debug << "nil \" .. \" \" .. num ) end\n"
        << (isVector ? "\t\treturn nil\n" : "\t\t\treturn nil\n") << "\tend\n\n"
        << "   return data\n"
        << "end\n\n";
}

// The classic locale keeps the decimal point and leaves out digit grouping whatever the program's
// global locale is. A 0.5 written as "0,5" would be two entries to Lua and would shift the values
// after it.
std::ostringstream MakeStream() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

// Whatever followed a break would stand outside the comment and be read as Lua code.
std::string OneLine(std::string name) {
    std::erase_if(name, [](char each) { return each == '\n' || each == '\r'; });
    return name;
}

}  // namespace

// Each number is set left in nine places with three decimals, so 0.87 becomes "0.870" and four
// spaces. Finer differences are lost on saving: 0.0004 is written as 0.000.
std::string formatBodyColorRow(float x, float y, float z, float w) {
    return common::FormatMessageText("{\t%-9.3f,\t%-9.3f,\t%-9.3f,\t%-9.3f,\t},", {x, y, z, w});
}

std::string formatBodyColorHeader(BodyColorKind kind, bool isDebug) {
    std::ostringstream out = MakeStream();
    WriteHeader(out, kind, isDebug);
    return out.str();
}

std::string formatBodyColorVariables(BodyColorKind kind, std::span<const BodyColor> colors,
                                     const LibraryNameSource& getLibraryName) {
    std::ostringstream out = MakeStream();
    // These limits count the rows, floats and integers that WriteColor puts out. A value added
    // there stays out of reach of the getters until its limit is raised too.
    out << "VEC4_MAX\t= 3-- ベクター型の最大数\n"
        << "FLOAT_MAX\t= 4-- フロート型の最大数\n"
        << "INT_MAX\t\t= 3-- 整数型の最大数\n\n"
        << "COLOR_MAX\t= " << colors.size() << "-- 色の最大数\n\n";

    out << Banner("-- カラーの名前リスト\n") << "ColorNameList = {\n";
    for (std::size_t index = 0; index < colors.size(); ++index) {
        out << "\t\"type" << index << "\",\n";
    }
    out << "}\n\n" << Banner("-- カラーパラメータリスト\n") << "ColorList = {\n";
    for (std::size_t index = 0; index < colors.size(); ++index) {
        const int number = colors[index].libraryNum;
        // Default colours get no name comment. For the other kinds the range check keeps
        // getLibraryName from being asked for a number outside 0 to 161.
        const bool isNamed = kind != kDefaultColors && number >= 0 && number < kLibraryColorNameCount;
        WriteColor(out, index, colors[index], isNamed ? "  -- " + OneLine(getLibraryName(number)) : "");
    }
    out << "}\n\n";
    return out.str();
}

// Depends on no colour or kind, so this block is the same text in every file.
std::string formatBodyColorFunctions() {
    std::ostringstream out = MakeStream();
    WriteSearch(out);
    WriteGetter(out, "Vec4", "VEC4_MAX", true);
    WriteGetter(out, "Float", "FLOAT_MAX", false);
    WriteGetter(out, "Int", "INT_MAX", false);
    return out.str();
}

// An empty list still gives a whole file: COLOR_MAX is 0, both tables are empty, and
// getLibraryName is not called.
std::string formatBodyColorFile(BodyColorKind kind, std::span<const BodyColor> colors,
                                const LibraryNameSource& getLibraryName, bool isDebug) {
    return formatBodyColorHeader(kind, isDebug) + formatBodyColorVariables(kind, colors, getLibraryName) +
           formatBodyColorFunctions() + "\n";
}
