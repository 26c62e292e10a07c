// The JSON tree the document files are read through must read every file as QJsonDocument
// reads it: the same values (whole numbers apart from doubles, texts code unit for code unit),
// the same keys, and for malformed bytes the same error at the same offset.

#include "platform/cadmodel/JsonTree.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace cadm;

namespace {

// How QJsonDocument gives a value, the kind of a number included (QJsonValue's own comparison
// takes 1 and 1.0 for equal, and 0 for -0).
std::string describe(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return v.toBool() ? "true" : "false";
    case QJsonValue::Double: {
        if (v.toVariant().typeId() == QMetaType::LongLong)
            return "int " + std::to_string(v.toInteger());
        const double d = v.toDouble();
        char buf[64];
        std::snprintf(buf, sizeof buf, "double %a", d);
        return buf;
    }
    case QJsonValue::String: {
        std::string out = "text";
        for (const QChar c : v.toString())
            out += " " + std::to_string(c.unicode());
        return out;
    }
    case QJsonValue::Array: {
        std::string out = "[";
        for (const QJsonValue& x : v.toArray())
            out += describe(x) + ",";
        return out + "]";
    }
    case QJsonValue::Object: {
        std::string out = "{";
        const QJsonObject o = v.toObject();
        for (auto it = o.constBegin(); it != o.constEnd(); ++it)
            out += it.key().toStdString() + ":" + describe(it.value()) + ",";
        return out + "}";
    }
    default:
        return "undefined";
    }
}

std::string describe(const json::Object& o);

// The same description read through the tree's own accessors, not its conversion; a scalar's
// variant must be the one QJsonValue gives (a whole number a qlonglong, null a nullptr).
std::string describe(const json::Value& v)
{
    if (!v.isArray() && !v.isObject()) {
        const QVariant mine = v.toVariant(), qt = v.toJsonValue().toVariant();
        if (mine.typeId() != qt.typeId() || mine.toString() != qt.toString())
            return "(variant differs)";
    }
    if (v.isNull()) return "null";
    if (v.isBool()) return v.toBool() ? "true" : "false";
    if (v.isDouble()) {
        const QVariant n = v.toVariant();
        if (n.typeId() == QMetaType::LongLong) return "int " + std::to_string(n.toLongLong());
        char buf[64];
        std::snprintf(buf, sizeof buf, "double %a", v.toDouble());
        return buf;
    }
    if (v.isString()) {
        std::string out = "text";
        for (const QChar c : v.toString())
            out += " " + std::to_string(c.unicode());
        return out;
    }
    if (v.isArray()) {
        std::string out = "[";
        for (const json::Value& x : v.toArray())
            out += describe(x) + ",";
        return out + "]";
    }
    if (v.isObject()) return describe(v.toObject());
    return "undefined";
}

std::string describe(const json::Object& o)
{
    std::string out = "{";
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        const QString key = it.key().toString();
        out += key.toStdString() + ":" + describe(it.value()) + ",";
        // Every key is found again by its name (the readers' keys are Latin-1): the same
        // value, told by its kind and, for a list or an object, its size.
        const QByteArray latin1 = key.toLatin1();
        if (QString::fromLatin1(latin1) == key) {
            const json::Value found = o.value(QLatin1String(latin1)), v = it.value();
            const bool same = v.isArray()    ? found.toArray().size() == v.toArray().size()
                              : v.isObject() ? found.toObject().size() == v.toObject().size()
                                             : describe(found) == describe(v);
            if (!same || found.isArray() != v.isArray() || found.isObject() != v.isObject())
                out += "(not found by name)";
        }
    }
    return out + "}";
}

// What QJsonDocument makes of the bytes, and what the tree makes of them.
std::string byQt(const QByteArray& bytes)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError)
        return "error " + err.errorString().toStdString() + " at " + std::to_string(err.offset);
    if (!doc.isObject()) return "no object";
    return describe(QJsonValue(doc.object()));
}

std::string byTree(const QByteArray& bytes)
{
    json::Tree tree;
    QString error;
    int offset = -1;
    switch (tree.parse(bytes, &error, &offset)) {
    case json::Tree::Parsed::Malformed:
        return "error " + error.toStdString() + " at " + std::to_string(offset);
    case json::Tree::Parsed::NotAnObject:
        return "no object";
    case json::Tree::Parsed::Object:
        break;
    }
    return describe(tree.root());
}

// Plain JSON, which the tree reads by itself: escapes, surrogates (lone ones too), UTF-8,
// whole numbers and doubles of every form, nested lists, keys in any order.
const char* const kPlain[] = {
    R"({"a":"\"\\\/\b\f\n\r\t"})",
    R"({"a":"\u0041\u00e9\u041F\u0000x"})",
    R"({"a":"\ud83d\ude00", "b":"\uD83D\uDE00"})",
    R"({"a":"\ud800", "b":"\udc00x", "c":"\ude00\ud83d"})",
    "{\"a\":\"Деталь \xF0\x9F\x98\x80 \xE2\x82\xAC\"}",
    "{\"\xD0\x90\":1,\"a\":2,\"\xF0\x9F\x98\x80\":3}",
    "{\"a\":\"\x7F\"}",
    R"({"a":0,"b":-0,"c":1,"d":-1,"e":2147483648,"f":-2147483649})",
    R"({"a":9223372036854775807,"b":-9223372036854775808})",
    R"({"a":1.5,"b":-0.0,"c":0.0,"d":1e3,"e":1E+3,"f":1e-3,"g":0.1,"h":1.0})",
    R"({"a":0e5,"b":-0e-5,"c":12.5e-1})",
    R"({"a":2.2250738585072014e-308,"b":-4.9406564584124654e-300})",
    R"({"a":100e-2,"b":-1e-0,"c":4503599627370495.0,"d":-4503599627370495e0})",
    R"({"a":[[[]]],"b":[[1,[2,[3]]],{}],"c":[{"x":[1,2]},{"y":{}}]})",
    R"({"a":{"b":{"c":{}}}})",
    R"({"a":true,"b":false,"c":null})",
    R"({"b":1,"a":2,"c":{"z":1,"y":2}})",
    R"({"ab":1,"a":2,"":3})",
    R"(  {"a":1}  )",
    "\t\r\n{\"a\":1}\n",
    R"({})",
};

// What the tree leaves to QJsonDocument: malformed bytes, keys twice or with escapes, numbers
// out of range, whitespace and texts outside plain JSON, tops that are no object.
const char* const kLeftToQt[] = {
    R"({"a":"\x41"})",
    R"({"a":"\u12"})",
    R"({"a":"\u12G4"})",
    R"({"a":"\'"})",
    R"({"a":"abc\"})",
    "{\"a\":\"\xEF\xBF\xBE\"}",     // a noncharacter
    "{\"a\":\"\xEF\xB7\x90\"}",     // another one
    "{\"a\":\"\x80\"}",             // a continuation byte alone
    "{\"a\":\"\xC0\xAF\"}",         // overlong
    "{\"a\":\"\xE0\x80\xAF\"}",     // overlong
    "{\"a\":\"\xED\xA0\x80\"}",     // a surrogate
    "{\"a\":\"\xF4\x90\x80\x80\"}", // past U+10FFFF
    "{\"a\":\"\xF5\x80\x80\x80\"}",
    "{\"a\":\"\xD0\"}", // cut short
    "{\"a\":\"\xD0",
    "{\"a\":\"tab\there\"}",
    "{\"a\":\"line\nbreak\"}",
    "{\"a\":\"\x01\"}",
    R"({"a":9223372036854775808,"b":-9223372036854775809})",
    R"({"a":123456789012345678901234567890})",
    R"({"a":1e18,"b":9007199254740992.0,"c":-9223372036854775808.0,"d":9223372036854775807.0})",
    R"({"a":1e19,"b":-9.2233720368547748e18})",
    R"({"a":1.7976931348623157e308})",
    R"({"a":2.5e-310})",
    R"({"a":1e-400})",
    R"({"a":1e400})",
    R"({"a":-1e400})",
    R"({"a":01})",
    R"({"a":1.})",
    R"({"a":.5})",
    R"({"a":-})",
    R"({"a":+1})",
    R"({"a":1e})",
    R"({"a":1e+})",
    R"({"a":0x10})",
    R"({"a":NaN})",
    R"({"a":Infinity})",
    R"({"a":-Infinity})",
    R"({"a":1)",
    R"({"a":[1,2,]})",
    R"({"a":[,1]})",
    R"({"a":[1 2]})",
    R"({"a":[)",
    R"({"a":1,})",
    R"({,"a":1})",
    R"({"a" 1})",
    R"({"a":1 "b":2})",
    R"({'a':1})",
    R"({a:1})",
    R"({"a":tru})",
    R"({"a":nul})",
    R"({"a":True})",
    R"({"a":1,"a":2})",
    R"({"a":1,"b":2,"a":3})",
    R"({"\u0061":1,"b":2})",
    R"({"\u0061":1,"a":2})",
    R"({"a\"b":1})",
    "\f{\"a\":1}",
    "{\"a\":1}\f",
    "\xEF\xBB\xBF{\"a\":1}",
    R"({"a":1} x)",
    R"({}{})",
    "",
    "   ",
    R"([1,2])",
    R"("text")",
    R"(1)",
    R"(null)",
    R"({"a":1)",
    R"({"a":"b)",
    R"(})",
};

} // namespace

TEST(JsonTree, ReadsEveryCaseAsQJsonDocument)
{
    for (const char* c : kPlain)
        EXPECT_EQ(byTree(c), byQt(c)) << c;
    for (const char* c : kLeftToQt)
        EXPECT_EQ(byTree(c), byQt(c)) << c;
    // Bytes that hold a zero byte.
    for (const QByteArray& bytes :
         {QByteArray("{\"a\":\"b\"}\0", 10), QByteArray("{\"a\":\0\"b\"}", 10),
          QByteArray("{\"a\":\"x\0y\"}", 11)})
        EXPECT_EQ(byTree(bytes), byQt(bytes)) << bytes.toStdString();
}

// Plain JSON is read by the tree itself, escapes, surrogates and every kind of number included:
// the cases above check its own reading, not QJsonDocument's.
TEST(JsonTree, PlainJsonIsReadWithoutQJsonDocument)
{
    for (const char* c : kPlain) {
        json::Tree tree;
        ASSERT_EQ(tree.parse(QByteArray(c)), json::Tree::Parsed::Object) << c;
        EXPECT_FALSE(tree.tookOver()) << c;
    }
}

TEST(JsonTree, DeepNestingReadsAsQJsonDocument)
{
    for (const int depth : {100, 511, 512, 513, 1023, 1024, 1025, 3000}) {
        QByteArray bytes = "{\"a\":";
        bytes += QByteArray(depth, '[') + "1" + QByteArray(depth, ']') + "}";
        EXPECT_EQ(byTree(bytes), byQt(bytes)) << depth;
        QByteArray objects;
        for (int i = 0; i < depth; ++i)
            objects += "{\"k\":";
        objects += "1" + QByteArray(depth, '}');
        EXPECT_EQ(byTree(objects), byQt(objects)) << depth;
    }
}

// Single bytes of a real document changed, dropped or doubled: whatever the parse makes of
// them (mostly errors, at every offset), it is what QJsonDocument makes of them.
TEST(JsonTree, DamagedDocumentsReadAsQJsonDocument)
{
    const QByteArray good = QStringLiteral(R"({
    "component": {
        "area": 40, "bomStructure": 51970, "centerOfMass": [1, 2.5, -3e-2],
        "material": "Сталь 45",
        "materials": [{"density": 7.85, "name": "Сталь 45"}, {"density": 2.7, "name": "Ал\u044e"}],
        "occurrences": [{"attributeSets": [{"attributes": [{"name": "OccuPosition",
            "type": 14593, "value": 1}], "name": "Velto"}], "file": "../parts/a b.ipt",
            "name": "Деталь 0:1", "position": [0, 0, 0], "visible": false, "x": null}]
    },
    "format": "velto-cad-document", "type": "part", "version": 5
})")
                                .toUtf8();
    ASSERT_EQ(byTree(good), byQt(good));
    std::mt19937 random(20261217);
    const char alphabet[] = "{}[]\",:\\ \n0123456789.eE+-tfnulrasu\x80\xD0\xFF";
    for (int k = 0; k < 3000; ++k) {
        QByteArray bytes = good;
        const qsizetype at = qsizetype(random() % std::uint32_t(bytes.size()));
        switch (random() % 3) {
        case 0:
            bytes[at] = alphabet[random() % (sizeof alphabet - 1)];
            break;
        case 1:
            bytes.remove(at, 1);
            break;
        default:
            bytes.insert(at, bytes[at]);
        }
        ASSERT_EQ(byTree(bytes), byQt(bytes)) << bytes.toStdString();
    }
}

// A document whose file holds what only QJsonDocument reads (a key written twice, an escape
// in a key) reads as before; malformed bytes give the error they gave.
TEST(JsonTree, DocumentFilesOutsidePlainJsonReadAsBefore)
{
    QTemporaryDir dir;
    const QString twice = dir.filePath(QStringLiteral("twice.ipt"));
    testing_support::writeFile(
        twice, R"({"format":"velto-cad-document","version":5,"type":"part",)"
               R"("component":{"volume":2,"volume":3,"materials":[{"name":"\u0041","density":1}],)"
               R"("m\u0061terial":"A"}})");
    const auto d = readDocument(twice);
    EXPECT_DOUBLE_EQ(d->componentDefinition->volume, 3);
    EXPECT_EQ(d->componentDefinition->materialName, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(d->componentDefinition->massProperties().mass, 0.003);

    const QString broken = dir.filePath(QStringLiteral("broken.ipt"));
    testing_support::writeFile(broken, R"({"format":"velto-cad-document","version":5,"type")");
    try {
        readDocument(broken);
        ADD_FAILURE() << "read";
    } catch (const rt::Error& e) {
        QJsonParseError err;
        QJsonDocument::fromJson(R"({"format":"velto-cad-document","version":5,"type")", &err);
        EXPECT_EQ(e.description(), QStringLiteral("Файл \"%1\" повреждён: %2 (позиция %3)")
                                       .arg(broken, err.errorString())
                                       .arg(err.offset));
    }
    const QString list = dir.filePath(QStringLiteral("list.ipt"));
    testing_support::writeFile(list, "[1]");
    try {
        readDocument(list);
        ADD_FAILURE() << "read";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.description(),
                  QStringLiteral("Файл \"%1\" повреждён: ожидался объект JSON").arg(list));
    }
}
