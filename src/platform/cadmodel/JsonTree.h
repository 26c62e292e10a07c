#pragma once

// A JSON object tree read from the bytes of one file, for the readers of this folder's files.
// Parsed in one pass into flat arrays, without an allocation per value; a text is decoded when
// it is read. It reads what QJsonDocument reads, value for value: where the bytes hold anything
// the parse here does not take as it stands (duplicate keys, escapes in keys, whitespace,
// texts or numbers outside plain JSON, whole numbers past 2^53 written as doubles, deep
// nesting, malformed input), QJsonDocument parses the file and its tree is taken over, so that
// every value and every error stays as QJsonDocument gives it.
// Internal to cadmodel.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace cadm::json {

class Tree;
class Array;
class Object;

// A value of the tree, or an undefined one (a key the object does not hold). The names are
// QJsonValue's, and so are the answers.
class Value {
public:
    Value() = default;

    bool isUndefined() const { return !m_tree; }
    bool isNull() const;
    bool isBool() const;
    bool isDouble() const; // any number, whole or not
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool toBool(bool defaultValue = false) const;
    double toDouble(double defaultValue = 0) const;
    int toInt(int defaultValue = 0) const;
    QString toString() const;
    Array toArray() const;
    Object toObject() const;
    // The UTF-8 bytes of a text without escapes, where they lie in the file; false for any
    // other value.
    bool plainText(const char*& data, qsizetype& size) const;
    // The value as QJsonValue gives it (null, a whole number as qlonglong, a text ...).
    QJsonValue toJsonValue() const;
    QVariant toVariant() const;

private:
    friend class Tree;
    friend class Array;
    friend class Object;
    Value(const Tree* tree, std::uint32_t node) : m_tree(tree), m_node(node) {}

    const Tree* m_tree = nullptr;
    std::uint32_t m_node = 0;
};

// A key of an object: its UTF-8 bytes as they stand in the file, compared with the readers'
// names (ASCII) byte for byte.
struct Key {
    const char* data = nullptr;
    qsizetype size = 0;

    bool operator==(QLatin1String s) const
    {
        return size == s.size() && std::equal(data, data + size, s.data());
    }
    QString toString() const { return QString::fromUtf8(data, size); }
};

// The items of a list or the members of an object: a row of the tree's arrays.
class Row {
public:
    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // A place in a row, `Of` the list or object it goes over.
    template <typename Of> class Place {
    public:
        Place& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const Place& o) const { return m_i == o.m_i; }
        bool operator!=(const Place& o) const { return m_i != o.m_i; }

    protected:
        friend Of;
        Place(const Of* of, std::uint32_t i) : m_of(of), m_i(i) {}
        const Of* m_of;
        std::uint32_t m_i;
    };

protected:
    Row() = default;
    Row(const Tree* tree, std::uint32_t first, std::uint32_t count)
        : m_tree(tree), m_first(first), m_count(count)
    {
    }
    const Tree* m_tree = nullptr;
    std::uint32_t m_first = 0, m_count = 0;
};

class Array : public Row {
public:
    Array() = default;

    Value at(qsizetype i) const;

    class const_iterator : public Place<Array> {
    public:
        Value operator*() const;

    private:
        friend class Array;
        using Place::Place;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_count}; }

private:
    friend class Value;
    friend class Tree;
    using Row::Row;
};

// An object: its members in the order QJsonObject keeps them (by key), every key once.
class Object : public Row {
public:
    Object() = default;

    Value value(QLatin1String key) const; // undefined when absent
    bool contains(QLatin1String key) const { return !value(key).isUndefined(); }

    class const_iterator : public Place<Object> {
    public:
        Key key() const;
        Value value() const;

    private:
        friend class Object;
        using Place::Place;
    };
    const_iterator constBegin() const { return {this, 0}; }
    const_iterator constEnd() const { return {this, m_count}; }

private:
    friend class Value;
    friend class Tree;
    using Row::Row;
};

// The tree of one file. Its values point into the tree, which points into the bytes it was
// parsed from: both must outlive the values taken from it. One tree may parse file after file,
// keeping its arrays.
class Tree {
public:
    enum class Parsed { Object, NotAnObject, Malformed };

    // Parses the bytes, which must stay as they are while the tree is used. Malformed: the
    // bytes are no JSON (`error` and `offset` as QJsonParseError gives them); NotAnObject:
    // JSON whose top is no object.
    Parsed parse(const QByteArray& bytes, QString* error = nullptr, int* offset = nullptr);
    // The tree of an object QJsonDocument holds.
    void assign(const QJsonObject& object);

    Object root() const;
    // Whether the last parse took QJsonDocument's tree over (the bytes held what the parse
    // here leaves to it).
    bool tookOver() const { return m_tookOver; }

private:
    friend class Value;
    friend class Array;
    friend class Object;

    enum Kind : std::uint8_t { Null, False, True, Integer, Double, String, ArrayKind, ObjectKind };
    enum StringForm : std::uint8_t { Plain, Escaped, Decoded };
    struct Node {
        Kind kind = Null;
        StringForm form = Plain; // strings
        std::uint32_t a = 0;     // text: first byte (decoded: its index); list: first item
        std::uint32_t b = 0;     // text: bytes; list: items
        union {
            double d;
            qint64 i = 0;
        };
    };
    struct Member {
        std::uint32_t key = 0, keySize = 0; // in m_bytes
        std::uint32_t value = 0;
    };
    class Parser;

    bool parseFast(const QByteArray& bytes);
    std::uint32_t assignValue(const QJsonValue& v);
    QString text(const Node& n) const;
    const char* bytes() const { return m_data; }

    const char* m_data = nullptr;
    QByteArray m_own; // the keys of a tree taken over from QJsonDocument
    std::vector<Node> m_nodes;
    std::vector<std::uint32_t> m_items; // the items of every list, each list's in a row
    std::vector<Member> m_members;      // the members of every object, each object's in a row
    std::vector<QString> m_decoded;     // the texts of a tree taken over
    std::uint32_t m_root = 0;
    bool m_tookOver = false;
    // The lists and objects still open in a parse: their items and members so far.
    std::vector<std::uint32_t> m_openItems;
    std::vector<Member> m_openMembers;
};

} // namespace cadm::json
