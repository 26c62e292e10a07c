#include "DbFixture.h"

#include "core/clsFunc.h"

#include <gtest/gtest.h>

namespace {

const QStringList kNameStandards{
    QStringLiteral("GOST"), QStringLiteral("ГОСТ"), QStringLiteral("ОСТ"), QStringLiteral("СТП"),
    QStringLiteral("СТО"),  QStringLiteral("DIN"),  QStringLiteral("ISO")};

class ItemNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.exec(QStringLiteral(
            "INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES ('Болт', 'Болты', 'Крепеж'), "
            "('Болт откидной', 'Болты откидные', 'Крепеж'), ('Реле', 'Реле', 'Электро'), "
            "('Шайба', 'Шайбы', NULL), ('Датчик', 'Датчики', NULL)"));
        f.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES ('ГОСТ 7798-70'), ('ГОСТ 7798'), "
                              "('ГОСТ 11371-78')"));
    }
    DbFixture f;
};

TEST_F(ItemNames, SingularAndPlural)
{
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(db.OneToMany(QStringLiteral("болт")), QStringLiteral("Болты"));
    EXPECT_EQ(db.OneToMany(QStringLiteral("Гайка")), QStringLiteral("Гайка"));
    const struct {
        const char *in, *out;
    } cases[] = {
        {"Болты М8", "Болт М8"},
        {"Болты откидные М8", "Болт откидной М8"},
        {"Шайбы", "Шайбы"},
        {"болты М8", "болты М8"},
        {"Реле РЭС-22", "Реле РЭС-22"},
    };
    for (const auto& c : cases) {
        QString s = QString::fromUtf8(c.in);
        db.ManyToOne(s);
        EXPECT_EQ(s, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST_F(ItemNames, BaseNameIsTheLongestKnownRun)
{
    clsDesiDocDB& db = f.db();
    const struct {
        const char *naim, *name, *section; // the section as the call leaves it
    } withSection[] = {
        {"болт откидной М8", "Болт откидной", "Крепеж"},
        {"Гайка М12", "Гайка", "не менялся"},
    };
    for (const auto& c : withSection) {
        QString sect = QStringLiteral("не менялся");
        EXPECT_EQ(db.NameFromNaim(QString::fromUtf8(c.naim), sect), QString::fromUtf8(c.name))
            << c.naim;
        EXPECT_EQ(sect, QString::fromUtf8(c.section)) << c.naim;
    }
    const std::pair<const char*, const char*> names[] = {
        {"Болт М12х60 ГОСТ 7798-70", "Болт"},
        {"Гайка", "Гайка"},
        {"", ""},
    };
    for (const auto& [naim, name] : names)
        EXPECT_EQ(db.NameFromNaim(*naim ? QString::fromUtf8(naim) : QString()),
                  QString::fromUtf8(name))
            << naim;
}

TEST_F(ItemNames, DocumentOfALineIgnoresBlanksAndPrefersTheLongest)
{
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(db.DocumFromLine(QStringLiteral("Болт М12х60 гост7798-70")),
              QStringLiteral("ГОСТ 7798-70"));
    EXPECT_EQ(db.DocumFromLine(QStringLiteral("Шайба 12")), QString());
    EXPECT_EQ(db.DocumFromLine(QStringLiteral("   ")), QString());
}

TEST_F(ItemNames, DocumFromNaim)
{
    clsDesiDocDB& db = f.db();
    QString name = QStringLiteral("М12х60 ГОСТ 7798-70"), zagot;
    EXPECT_EQ(db.DocumFromNaim(name, QStringLiteral("Болты"), zagot),
              QStringLiteral("ГОСТ 7798-70"));
    EXPECT_EQ(name, QStringLiteral("Болт М12х60"));

    // The document takes the spelling of the documents list.
    name = QStringLiteral("Болт М12х60 гост 7798-70");
    EXPECT_EQ(db.DocumFromNaim(name), QStringLiteral("ГОСТ 7798-70"));
    EXPECT_EQ(name, QStringLiteral("Болт М12х60"));

    // Under a heading that carries the document.
    name = QStringLiteral("М12х60");
    EXPECT_EQ(db.DocumFromNaim(name, QStringLiteral("Болты ГОСТ 7798-70"), zagot),
              QStringLiteral("ГОСТ 7798-70"));
    EXPECT_EQ(name, QStringLiteral("Болт М12х60"));

    name = QStringLiteral("Шайба 12 (Заготовка для поз. 5)");
    zagot.clear();
    EXPECT_EQ(db.DocumFromNaim(name, QString(), zagot), QString());
    EXPECT_EQ(zagot, QStringLiteral(" (Заготовка для поз. 5)"));
    EXPECT_EQ(name, QStringLiteral("Шайба 12"));

    name.clear();
    EXPECT_EQ(db.DocumFromNaim(name), QString());
    EXPECT_EQ(DesiDocDBTestAccess::NaimFromNaTyDoc(db, QStringLiteral("Болты ГОСТ 7798-70"),
                                                   QStringLiteral("М12х60"),
                                                   QStringLiteral("ГОСТ 7798-70")),
              QStringLiteral("Болты М12х60 ГОСТ 7798-70"));
}

TEST_F(ItemNames, DocumByNaimRules)
{
    clsDesiDocDB& db = f.db();
    const struct {
        const char *name, *heading, *document, *rest;
    } cases[] = {
        {"Реле РЭС-22 РФ4.500.129 ТУ", "", "РФ4.500.129 ТУ", "Реле РЭС-22"},
        {"Проволока ТУ 14-4-1234-87", "", "ТУ 14-4-1234-87", "Проволока"},
        {"Датчик ДД-10 фирма Альфа", "", "фирма Альфа", "Датчик ДД-10"},
        {"Датчик ДД-10 Ф.Альфа", "", "Ф.Альфа", "Датчик ДД-10"},
        {"Датчик ДД-10 \"Альфа\"", "", "\"Альфа\"", "Датчик ДД-10"},
        {"Болт М12х60 ГОСТ 7798-70", "", "ГОСТ 7798-70", "Болт М12х60"},
        {"Кабель КМ-4АТУ", "", "КМ-4АТУ", "Кабель"},
        {"Гайка М12", "", "", "Гайка М12"},
        {"М12х60", "Болты ГОСТ 7798-70", "ГОСТ 7798-70", "Болт М12х60"},
        {"ДД-10", "Датчики фирма Альфа", "фирма Альфа", "Датчик ДД-10"},
        {"М8", "Болты", "", "Болт М8"},
    };
    for (const auto& c : cases) {
        QString name = QString::fromUtf8(c.name), zagot;
        EXPECT_EQ(db.DocumByNaim(name, kNameStandards, QString::fromUtf8(c.heading), zagot),
                  QString::fromUtf8(c.document))
            << c.name;
        EXPECT_EQ(name, QString::fromUtf8(c.rest)) << c.name;
    }
    EXPECT_TRUE(f.responder.messages().empty());

    QString name = QStringLiteral("Шайба 12 (Заготовка для поз. 5)"), zagot;
    EXPECT_EQ(db.DocumByNaim(name, kNameStandards, QString(), zagot), QString());
    EXPECT_EQ(zagot, QStringLiteral(" (Заготовка для поз. 5)"));

    // A name that fits a rule but lacks the place it cuts at ends in the failure report.
    name = QStringLiteral("Реле ТУ");
    EXPECT_EQ(db.DocumByNaim(name, kNameStandards, QString(), zagot), QString());
    EXPECT_EQ(name, QStringLiteral("Реле ТУ"));
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("DocumByNaim: ")));
}

TEST_F(ItemNames, SortKeyAndTheHelperObjectReachesTheParser)
{
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(db.AbbrStanPlusName(QStringLiteral("Болт М12х60 ГОСТ 7798-70"), kNameStandards),
              QStringLiteral("ГОСТБолт"));
    EXPECT_EQ(db.AbbrStanPlusName(QStringLiteral("Реле РЭС-22 РФ4.500.129 ТУ"), kNameStandards),
              QStringLiteral("Реле"));
    // The helper object calls the parser through its interface, without owning the database object.
    clsFunc helper;
    helper.DesiDocDB(std::shared_ptr<velto::ItemNameParser>(&db, [](velto::ItemNameParser*) {}));
    QString name = QStringLiteral("Болт М12х60 ГОСТ 7798-70");
    EXPECT_EQ(helper.DesiDocDB()->DocumFromNaim(name), QStringLiteral("ГОСТ 7798-70"));
    EXPECT_EQ(name, QStringLiteral("Болт М12х60"));
}

TEST_F(ItemNames, NamesCacheReloadIsSeen)
{
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(db.OneToMany(QStringLiteral("Гайка")), QStringLiteral("Гайка"));
    f.exec(QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS) VALUES ('Гайка', 'Гайки')"));
    db.ExtractFromNAIMS();
    EXPECT_EQ(db.OneToMany(QStringLiteral("Гайка")), QStringLiteral("Гайки"));
}

} // namespace
