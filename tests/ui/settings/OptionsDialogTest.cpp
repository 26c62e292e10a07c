// The settings dialog as the user meets it: its frame and tabs, the pages as they open from
// the settings, the check boxes with their previews and marks, and its opening from the
// specification window.

#include "OptionsWorld.h"
#include "platform/widgets/WrapCheckBox.h"
#include "support/WidgetFit.h"
#include "ui/settings/OptionsLayout.h"

#include <QStyleOptionGroupBox>

// ---- Frame
// ----------------------------------------------------------------------------------------

TEST(OptionsDialog, OpenedAndClosedAtOnceWritesNothing)
{
    OptionsWorld w;
    const QByteArray before = w.storeFile();
    frmOptions& d = w.open();
    EXPECT_EQ(d.windowTitle(), velto::FormCaption(QStringLiteral("Параметры")));
    EXPECT_FALSE(d.cmdApply->isEnabled());
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_TRUE(d.cmdCancel->isEnabled());
    EXPECT_EQ(d.cmdApply->text(), u("&Принять"));
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(d.cmdCancel->text(), u("Выход"));
    EXPECT_FALSE(d.state().ApplyEnabled()) << "the opening records nothing";
    ctx().DialogClosed = false;
    d.cmdCancel->click();
    EXPECT_TRUE(ctx().DialogClosed);
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmOptions")));
    EXPECT_EQ(w.storeFile(), before);
}

TEST(OptionsDialog, ATabClickMovesThePagesAndIsStoredAtOnce)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    auto page = [&](int i) { return w.w<QGroupBox>("fraOptions", i); };
    EXPECT_EQ(d.tsOptions->selectedIndex(), 1);
    EXPECT_EQ(page(0)->x(), velto::TwipsToPixels(240));
    EXPECT_EQ(page(0)->y(), velto::TwipsToPixels(540));
    EXPECT_TRUE(page(0)->isEnabled());
    EXPECT_EQ(w.stored("LastTabOptionsSelecteted"), u("<none>")) << "the opening stores no tab";

    d.tsOptions->selectTab(3);
    EXPECT_EQ(w.stored("LastTabOptionsSelecteted"), u("3"));
    EXPECT_EQ(page(2)->x(), velto::TwipsToPixels(240));
    EXPECT_TRUE(page(2)->isEnabled());
    EXPECT_LT(page(0)->x(), -1000);
    EXPECT_FALSE(page(0)->isEnabled());
    EXPECT_EQ(page(0)->size(), page(2)->size());
    EXPECT_FALSE(w.applyOn()) << "a tab is no setting";

    // The tabs of other hosts' pages have no caption and no place in the strip; chosen from
    // code, their pages stay hidden.
    for (int tab : {4, 6, 7}) {
        EXPECT_FALSE(d.tsOptions->isTabVisible(tab - 1)) << tab;
        EXPECT_TRUE(d.tsOptions->caption(tab).isEmpty()) << tab;
        EXPECT_TRUE(d.tsOptions->tabToolTip(tab - 1).isEmpty()) << tab;
        d.tsOptions->selectTab(tab);
        EXPECT_FALSE(page(tab - 1)->isVisibleTo(&d)) << tab;
        for (int i = 0; i < 8; ++i)
            if (i != tab - 1) {
                EXPECT_LT(page(i)->x(), -1000) << tab << " " << i;
            }
    }
    for (int tab : {1, 2, 3, 5, 8})
        EXPECT_TRUE(page(tab - 1)->isVisibleTo(&d)) << tab;
    EXPECT_EQ(d.tsOptions->caption(8), u("&Модели"));
    EXPECT_EQ(d.tsOptions->tabToolTip(7), u("Что связано с моделями"));
    EXPECT_EQ(d.tsOptions->tabKey(5), QStringLiteral("velto"));
}

TEST(OptionsDialog, TheStoredTabIsOpenedAndAnythingElseOpensTabOne)
{
    const std::vector<std::pair<const char*, int>> cases = {{"", 1},  {"9", 1}, {"x", 1},
                                                            {"4", 1}, {"5", 5}, {"8", 8}};
    for (const auto& [stored, tab] : cases) {
        OptionsWorld w;
        w.store("LastTabOptionsSelecteted", QString::fromLatin1(stored));
        frmOptions& d = w.open();
        EXPECT_EQ(d.tsOptions->selectedIndex(), tab) << stored;
        EXPECT_EQ(w.w<QGroupBox>("fraOptions", tab - 1)->x(), velto::TwipsToPixels(240)) << stored;
        EXPECT_EQ(w.stored("LastTabOptionsSelecteted"), QString::fromLatin1(stored))
            << "the opening writes no tab";
    }
}

TEST(OptionsDialog, TheOwnerIsKeptBothWays)
{
    OptionsWorld w;
    QWidget owner;
    frmOptions& d = w.open();
    d.setProperty("FormOwner", QVariant::fromValue<QObject*>(&owner));
    EXPECT_EQ(d.formOwner(), &owner);
    d.FormOwner(nullptr);
    EXPECT_EQ(d.property("FormOwner").value<QObject*>(), nullptr);
}

namespace {

// Where a frame's controls may stand: inside its border, under its caption, as its style draws
// them.
QRect optionsFrameInside(const QGroupBox* frame)
{
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.lineWidth = 1;
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!frame->title().isEmpty()) option.subControls |= QStyle::SC_GroupBoxLabel;
    option.features = frame->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    return frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents,
                                          frame);
}

// What a person sees wrong on the chosen page: two controls that overlap (a frame and what
// stands in it aside), a control that crosses its frame's border or caption, a caption cut.
QStringList optionsPageFaults(frmOptions& d, int page)
{
    auto* shown = d.control<QGroupBox>(QStringLiteral("fraOptions"), page);
    struct Placed {
        QString name;
        QWidget* w;
        QRect r; // on the page
    };
    std::vector<Placed> controls;
    for (const wid::ControlRow& row : op::OptionsLayout()) {
        QWidget* w = d.control<QWidget>(row.name, row.index);
        if (!w || w == shown || !shown->isAncestorOf(w) || !w->isVisibleTo(shown)) continue;
        controls.push_back({w->objectName(), w, QRect(w->mapTo(shown, QPoint()), w->size())});
    }
    QStringList faults;
    for (size_t i = 0; i < controls.size(); ++i) {
        const Placed& a = controls[i];
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Placed& b = controls[j];
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w)) continue;
            if (a.r.intersects(b.r)) faults << a.name + u(" over ") + b.name;
        }
        const auto* frame = qobject_cast<const QGroupBox*>(a.w->parentWidget());
        if (frame && !optionsFrameInside(frame).contains(a.w->geometry()))
            faults << a.name + u(" across the frame of ") + frame->objectName();
    }
    // A caption that wraps must have the lines it takes; one on a line, the width.
    QStringList wrapping;
    for (const Placed& c : controls) {
        int lines = 0, width = c.w->width();
        QString text;
        if (auto* box = dynamic_cast<wid::WrapCheckBox*>(c.w)) {
            text = box->text();
            width -= box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                     box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        } else if (auto* label = qobject_cast<QLabel*>(c.w); label && label->wordWrap()) {
            text = label->text();
        } else {
            continue;
        }
        wrapping << c.name;
        const QFontMetrics fm = c.w->fontMetrics();
        lines = fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap | Qt::TextShowMnemonic,
                                text)
                    .height();
        if (lines > c.w->height())
            faults << u("cut: %1 (%2 > %3 high)").arg(c.name).arg(lines).arg(c.w->height());
    }
    for (const QString& cut : widget_fit::cutCaptions(shown))
        if (!wrapping.contains(cut.section(QLatin1Char(':'), 0, 0))) faults << u("cut: ") + cut;
    return faults;
}

} // namespace

// On the «Сп» page the frames cut through their option buttons and labels overlapped each
// other. On every page a user can choose, at the dialog's size, each control stands clear of
// the others, inside its frame under the frame's caption, its caption whole; every tab the
// user can choose says what it holds; the dialog fits a screen of 1366 × 768.
TEST(OptionsDialog, OnEveryPageEachControlStandsInsideItsFrameClearOfTheOthers)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    d.show();
    d.resize(d.minimumSize());
    EXPECT_LE(d.frameGeometry().height(), 768 - 40) << "with the desktop's panel";
    EXPECT_LE(d.frameGeometry().width(), 1366);
    int pages = 0;
    for (int tab = 1; tab <= d.tsOptions->tabItemCount(); ++tab) {
        if (!d.tsOptions->isTabVisible(tab - 1)) continue;
        ++pages;
        SCOPED_TRACE(d.tsOptions->caption(tab).toStdString());
        EXPECT_FALSE(d.tsOptions->caption(tab).isEmpty());
        d.tsOptions->selectTab(tab);
        EXPECT_EQ(optionsPageFaults(d, tab - 1), QStringList());
    }
    EXPECT_EQ(pages, 5);
}

// ---- Design page
// ----------------------------------------------------------------------------------

TEST(OptionsDialog, DesignPageWithTheDefaults)
{
    OptionsWorld w;
    w.open();
    EXPECT_EQ(w.combo("cboLinesExtWeight")->currentText(), u("Средние"));
    EXPECT_EQ(w.combo("cboLinesIntWeight")->currentText(), u("Тонкие"));
    EXPECT_EQ(w.combo("cboLinesIntWeight")->count(), 4);
    EXPECT_EQ(w.combo("cboFonts")->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(w.combo("cboFonts")->count(), op::FontChoices(sys::InstalledFontFamilies()).size());
    EXPECT_EQ(w.combo("cboProjIndexName")->currentText(), u("Код"));
    EXPECT_EQ(w.combo("cboFirstPageNumber")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(w.combo("cboFirstPageNumber")->count(), 9);
    EXPECT_EQ(w.combo("cboLRSheets")->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.combo("cboLRSheets")->count(), 9);
    EXPECT_TRUE(w.selected("optLangSp", 0));
    EXPECT_FALSE(w.selected("optLangSp", 1));
    EXPECT_TRUE(w.box(Opt::AddLR)->isChecked());
    EXPECT_TRUE(w.box(Opt::LinedLR)->isChecked());
    EXPECT_TRUE(w.on(w.box(Opt::LinedLR)));
    EXPECT_TRUE(w.on(w.combo("cboLRSheets")));
    EXPECT_TRUE(windowColour(w.combo("cboLRSheets")));
    EXPECT_FALSE(w.w<wid::PictureBox>("picLR")->picture().isNull());
    EXPECT_FALSE(w.box(Opt::New10LitInd)->isVisibleTo(w.dialog));
    EXPECT_EQ(w.box(Opt::AddLR)->text(), u("Добавлять &лист регистрации изменений (ЛР)"));
    EXPECT_EQ(w.box(Opt::LinedLR)->toolTip(),
              u("Добавлять ЛР когда количество листов в документе больше двух"));
    EXPECT_EQ(w.w<QLabel>("lblLRSheets")->toolTip(), u("Добалять ЛР, кодгда листов больше, чем"));
    EXPECT_EQ(w.box(Opt::FontItalic)->toolTip(), u("Наклонный шрифт"));
    EXPECT_EQ(w.w<QRadioButton>("optLangSp", 1)->text(), u("Англйский"));
    EXPECT_TRUE(w.on(w.box(Opt::PedaWithNewPage))) << "variant А";
    EXPECT_FALSE(w.applyOn());
}

TEST(OptionsDialog, WithoutTheChangeSheetItsControlsAreOff)
{
    OptionsWorld w;
    w.store("AddLR", "0");
    w.store("LinedLR", "1");
    w.loadSettings();
    w.open();
    EXPECT_FALSE(w.box(Opt::AddLR)->isChecked());
    EXPECT_FALSE(w.on(w.box(Opt::LinedLR)));
    EXPECT_FALSE(w.box(Opt::LinedLR)->isChecked());
    EXPECT_FALSE(w.on(w.combo("cboLRSheets")));
    EXPECT_FALSE(w.on(w.w("lblLRSheets")));
    EXPECT_FALSE(windowColour(w.combo("cboLRSheets")));
    EXPECT_TRUE(w.w<wid::PictureBox>("picLR")->picture().isNull());
    EXPECT_FALSE(w.applyOn());
}

TEST(OptionsDialog, SiteProfileLocksTheLookOfTheDocuments)
{
    OptionsWorld w;
    ctx().settings->SiteProfile = true;
    ctx().AdminList = QStringList{QStringLiteral("ivanov")};
    ctx().IsAdmin = false;
    w.open();
    for (const char* name :
         {"cboFonts", "lblFontName", "cboLinesExtWeight", "cboLinesIntWeight", "lblLinesExtWeight",
          "lblLinesIntWeight", "cboProjIndexName", "lblProjIndexName", "cboIzml"})
        EXPECT_FALSE(w.on(w.w(name))) << name;
    for (Opt b : {Opt::FontItalic, Opt::ReplaceXOnMultiplicationSign, Opt::RaisUnderHead})
        EXPECT_FALSE(w.on(w.box(b))) << op::OptKeyName(b).toStdString();
    EXPECT_FALSE(w.on(w.w("optLangSp", 1)));
    EXPECT_FALSE(w.w("fraLang")->isVisibleTo(w.dialog));
    EXPECT_FALSE(w.on(w.combo("cboLRSheets"))) << "sidorov is no administrator";
    EXPECT_FALSE(w.on(w.w("txtAdmins")));
    EXPECT_EQ(w.text("txtAdmins"), QStringLiteral("ivanov"));
}

// An administrator of the database may change the sheet count at a site profile: at the
// opening and after any click alike.
TEST(OptionsDialog, SiteProfileAdministratorKeepsTheSheetCount)
{
    OptionsWorld w;
    ctx().settings->SiteProfile = true;
    ctx().UserName = QStringLiteral("IVANOV");
    ctx().AdminList = QStringList{QStringLiteral("ivanov")};
    w.open();
    EXPECT_TRUE(w.on(w.combo("cboLRSheets")));
    w.box(Opt::AccountFields)->click();
    EXPECT_TRUE(w.on(w.combo("cboLRSheets")));
    EXPECT_TRUE(w.on(w.w("lblLRSheets")));
    EXPECT_TRUE(w.applyOn());
}

TEST(OptionsDialog, TheSeedDatabaseAdministratorsAreShown)
{
    OptionsWorld w;
    const QString db = w.seedDatabase();
    const auto& base = ctx().DesiDocDB;
    ctx().AdminList = base->AdminsFromDB(velto::AdminKeyName(ctx().ExeName));
    ctx().UserName = QStringLiteral("ivanov");
    ctx().IsAdmin = velto::IsAdminUser(ctx().AdminList, ctx().UserName);
    w.open();
    EXPECT_EQ(w.text("txtAdmins"), QStringLiteral("ivanov"));
    EXPECT_TRUE(w.on(w.w("txtAdmins")));
    EXPECT_FALSE(w.applyOn()) << "showing the administrators marks nothing";
    // The seed's materials fill the list and its counts.
    auto* mates = w.w<wid::ListView>("lvFrequentMate");
    EXPECT_GT(mates->itemCount(), 0);
    EXPECT_TRUE(w.w<QRadioButton>("optFrequent", 0)->text().startsWith(u("&Все (")));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
}

// ---- Title-block and specification pages
// -----------------------------------------------------------

TEST(OptionsDialog, TitleAndSpecificationPagesWithTheDefaults)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    EXPECT_FALSE(w.box(Opt::OnlyKg)->isChecked());
    EXPECT_FALSE(w.box(Opt::LogoAdd)->isChecked());
    EXPECT_FALSE(w.on(w.w("txtLogoPath")));
    EXPECT_FALSE(w.on(w.w("cmdLogoPath")));
    EXPECT_FALSE(windowColour(w.w("txtLogoPath")));
    EXPECT_EQ(w.combo("cboIzml")->currentText(), u("\"Все\" на заглавном листе"));
    EXPECT_EQ(w.combo("cboIzml")->count(), 3);
    EXPECT_TRUE(w.box(Opt::PrimaryUsedFromObozDoc)->isChecked());
    EXPECT_FALSE(w.on(w.massUnitsBox()));
    EXPECT_EQ(w.massUnitsBox()->text(),
              u("< 100 мг — мг\n>= 100 мг — г\n>= 100 г — кг\n>= 100 кг — т"));
    EXPECT_EQ(w.combo("cboSignificantFigures")->currentText(), QStringLiteral("2"));
    EXPECT_FALSE(w.on(w.combo("cboSignificantFigures")));
    EXPECT_FALSE(w.w("lvTitle")->isVisibleTo(&d));
    EXPECT_FALSE(w.w("lblTitle")->isVisibleTo(&d));
    EXPECT_EQ(w.w<wid::ListView>("lvTitle")->itemCount(), 38);

    EXPECT_TRUE(w.selected("optVarSp", 0));
    EXPECT_FALSE(w.box(Opt::CarryOfRecords)->isChecked());
    for (Opt b : {Opt::ObozRecognition, Opt::GroupStan, Opt::GroupPrch, Opt::GroupMate,
                  Opt::LenOnlyMetr, Opt::MarkSymbols})
        EXPECT_TRUE(w.box(b)->isChecked()) << op::OptKeyName(b).toStdString();
    EXPECT_EQ(w.combo("cboMassBCH")->currentText(), u("Массу одной дет."));
    EXPECT_EQ(w.text("txtDocsForWiring"), u("СБ, МЭ, Э3, Э4, ТЭ4, ТБ"));
    EXPECT_EQ(d.txtPageApprNote->Text(), u("Размножать по особому указанию"));
    ASSERT_EQ(d.lstStan->itemCount(), 10);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(d.lstStan->item(i)->checked(), i == 1) << i;
    EXPECT_EQ(d.lstStan->item(1)->text(), u("ГОСТ"));
    EXPECT_EQ(d.lstStan->item(2)->text(), u("ОСТ"));
    EXPECT_EQ(d.lstStan->selectedItem(), d.lstStan->item(1));
    EXPECT_TRUE(w.selected("optObozSortBy", 0));
    EXPECT_TRUE(w.selected("optSym", 0));
    EXPECT_EQ(w.text("txtSym", 0), QStringLiteral("0"));
    EXPECT_EQ(w.text("txtSym", 1), QStringLiteral("1"));
    EXPECT_EQ(w.w<QLabel>("lblSym", 0)->text(), u("ориг."));
    EXPECT_EQ(w.text("txtFirstItem"), QStringLiteral("1"));
    EXPECT_FALSE(w.on(w.w("txtItemStep", 0)));
    // The kits column keeps its designed values whatever is stored.
    EXPECT_EQ(w.text("txtEmptyRowsRec", 7), QStringLiteral("0"));
    EXPECT_EQ(w.text("txtEmptyRowsSect", 7), QStringLiteral("1"));
    EXPECT_FALSE(w.on(w.w("txtEmptyRowsRec", 1)));
    EXPECT_EQ(w.text("txtEmptyRowsSect", 8), QStringLiteral("1"));
    EXPECT_EQ(w.w("txtEmptyRowsSect", 2)->toolTip(), u("До раздела \"Сборочные единицы\""));
    EXPECT_EQ(w.w("txtItemReserve", 5)->toolTip(),
              u("Перед разделом \"Устанавливают при электромонтаже\""));
    EXPECT_FALSE(w.applyOn());
}

TEST(OptionsDialog, StoredValuesShapeTheTitleAndSpecificationPages)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> keys;
        std::function<void(const OptionsWorld&)> check;
        // Values the loader would not let through, put into the settings directly.
        std::function<void(velto::Settings&)> set = {};
    };
    const std::vector<Case> cases = {
        {"a change value other than Все",
         {},
         [](const OptionsWorld& w) {
             EXPECT_EQ(w.combo("cboIzml")->currentText(), u("\"Зам.\" на всех листах"));
         },
         [](velto::Settings& s) { s.IzmlValue = u("—"); }},
        {"standards in other letter case",
         {{"Standards", "гост,ост,DIN"}},
         [](const OptionsWorld& w) {
             EXPECT_FALSE(w.d().lstStan->item(1)->checked());
             EXPECT_FALSE(w.d().lstStan->item(2)->checked());
             EXPECT_TRUE(w.d().lstStan->item(7)->checked());
         }},
        {"variant Б",
         {{"VariantSpec", "1"}},
         [](const OptionsWorld& w) {
             EXPECT_TRUE(w.selected("optVarSp", 1));
             EXPECT_FALSE(w.on(w.box(Opt::PedaWithNewPage)));
         }},
        {"the logo on without a path",
         {{"LogoAdd", "1"}},
         [](const OptionsWorld& w) {
             EXPECT_TRUE(w.on(w.w("txtLogoPath")));
             EXPECT_TRUE(w.on(w.w("cmdLogoPath")));
             EXPECT_TRUE(windowColour(w.w("txtLogoPath")));
             EXPECT_TRUE(w.w<wid::PictureBox>("imgLogo")->picture().isNull());
         }},
        {"symbols of the second kind",
         {{"MarkSymbolsType", "1"}, {"SymbolPrimaryUsed", "*"}, {"SymbolSecondaryUsed", "+"}},
         [](const OptionsWorld& w) {
             EXPECT_TRUE(w.selected("optSym", 1));
             EXPECT_EQ(w.text("txtSym", 0), QStringLiteral("*"));
             EXPECT_EQ(w.text("txtSym", 1), QStringLiteral("+"));
             EXPECT_EQ(w.w<QLabel>("lblSym", 1)->text(), u("втор."));
         }},
        {"item lists",
         {{"ItemsStepBeteenRecords", "1,2,3,4,5,6"},
          {"EmptyRowsBeteenSections", "1,9,2,3,4,5,6,9,7"}},
         [](const OptionsWorld& w) {
             EXPECT_EQ(w.text("txtItemStep", 5), QStringLiteral("6"));
             EXPECT_EQ(w.text("txtEmptyRowsSect", 8), QStringLiteral("7"));
             EXPECT_EQ(w.text("txtEmptyRowsSect", 7), QStringLiteral("1"));
         }},
        {"a stored index outside its list",
         {},
         [](const OptionsWorld& w) {
             EXPECT_EQ(w.combo("cboMassBCH")->count(), 3);
             EXPECT_EQ(w.combo("cboMassBCH")->currentIndex(), -1);
             EXPECT_EQ(w.combo("cboFirstPageNumber")->currentIndex(), -1);
             EXPECT_EQ(w.combo("cboLinesExtWeight")->currentIndex(), -1);
             for (int i = 0; i < 3; ++i)
                 EXPECT_FALSE(w.selected("optObozSortBy", i));
         },
         [](velto::Settings& s) {
             s.MassForDetaLessDrawing = QStringLiteral("7");
             s.ObozSortBy = QStringLiteral("x");
             s.FirstPageNumber = QStringLiteral("12");
             s.LinesExtWeight = QStringLiteral("-1");
         }},
    };
    for (const Case& c : cases) {
        OptionsWorld w;
        for (const auto& [key, value] : c.keys)
            w.store(key, u(value));
        w.loadSettings();
        if (c.set) c.set(*ctx().settings);
        w.messages.clear();
        w.open();
        c.check(w);
        EXPECT_FALSE(w.applyOn()) << c.what;
    }
}

// ---- CAD pages
// -------------------------------------------------------------------------------------

TEST(OptionsDialog, CadPagesWithTheDefaults)
{
    OptionsWorld w;
    w.open();
    EXPECT_EQ(w.combo("cboObozNaimFrom")->currentText(),
              u("Обозначение из Part Number, наименование из Description"));
    EXPECT_EQ(w.combo("cboToPnum")->currentText(), u("Не изменять"));
    EXPECT_EQ(w.combo("cboAttrToNaim")->currentText(), QStringLiteral("Part Number"));
    EXPECT_EQ(w.text("txtPartsListTitle", 0), QStringLiteral("ITEM"));
    EXPECT_EQ(w.text("txtPartsListTitle", 1), QStringLiteral("PART NUMBER"));
    EXPECT_EQ(w.text("txtPartsListTitle", 2), QStringLiteral("DESCRIPTION"));
    EXPECT_TRUE(w.w<QCheckBox>("chkPartsListTitleDef")->isChecked());
    EXPECT_FALSE(w.box(Opt::ViewDetaMass)->isChecked());
    EXPECT_FALSE(w.box(Opt::ViewDetaGeom)->isChecked());
    EXPECT_FALSE(w.on(w.w("optFormatLBH", 0)));
    EXPECT_FALSE(w.on(w.w("optFormatLBH", 1)));
    EXPECT_EQ(w.w<QRadioButton>("optFormatLBH", 1)->text(), QStringLiteral("L =\nB =\nH ="));
    EXPECT_EQ(w.combo("cboAttrNamesFor")->currentText(), u("длины"));
    EXPECT_EQ(w.text("txtAttrNames"), QStringLiteral("L,PL,G_L"));
    EXPECT_EQ(w.w<QLabel>("lblToolTipText")->text(), u("(с надписями):"));
    EXPECT_TRUE(w.w("cmdViewOfVeltoBar", 0)->isVisibleTo(w.dialog));
    EXPECT_FALSE(w.w("cmdViewOfVeltoBar", 1)->isVisibleTo(w.dialog));
    auto* lvParam = w.w<wid::ListView>("lvParam");
    ASSERT_EQ(lvParam->itemCount(), 38);
    EXPECT_EQ(lvParam->item(1)->subItem(1), u("Индекс (код, шифр) проекта"));
    EXPECT_EQ(ctx().settings->CustomProperties[37][velto::Settings::FieldCaption],
              u("Номер решения и год утверждения документации"));
    EXPECT_FALSE(w.applyOn());
}

TEST(OptionsDialog, StoredValuesShapeTheCadPages)
{
    {
        OptionsWorld w;
        w.store("PartsListTitleForItem", QStringLiteral("Item"));
        w.store("ViewDetaGeom", QStringLiteral("1"));
        w.store("FormatLBH", QStringLiteral("0"));
        w.store("LBHSpaces", QStringLiteral("1"));
        w.store("ViewOfVeltoBar", QStringLiteral("5"));
        w.loadSettings();
        w.open();
        EXPECT_FALSE(w.w<QCheckBox>("chkPartsListTitleDef")->isChecked());
        EXPECT_TRUE(w.box(Opt::ViewDetaGeom)->isChecked());
        EXPECT_TRUE(w.on(w.w("optFormatLBH", 0)));
        EXPECT_TRUE(w.selected("optFormatLBH", 0));
        EXPECT_FALSE(w.on(w.box(Opt::LBHSpaces)));
        EXPECT_TRUE(w.box(Opt::LBHSpaces)->isChecked());
        EXPECT_TRUE(w.w<QLabel>("lblToolTipText")->text().isEmpty());
        EXPECT_TRUE(w.w("cmdViewOfVeltoBar", 0)->isVisibleTo(w.dialog));
        EXPECT_EQ(w.d().toolbarLook(), QStringLiteral("5"));
        EXPECT_FALSE(w.applyOn());
    }
    {
        OptionsWorld w;
        w.store("ViewOfVeltoBar", QStringLiteral("2"));
        w.store("AttrNamesForLength", QStringLiteral("LEN"));
        w.loadSettings();
        auto& map = ctx().settings->CustomProperties;
        map[30][velto::Settings::ModelParamName] = QStringLiteral("Mass");
        map[31][velto::Settings::ModelParamName] = QStringLiteral("Scale");
        w.open();
        EXPECT_EQ(w.w<QLabel>("lblToolTipText")->text(), u("(с выпадающими кнопками):"));
        EXPECT_TRUE(w.w("cmdViewOfVeltoBar", 2)->isVisibleTo(w.dialog));
        EXPECT_FALSE(w.w("cmdViewOfVeltoBar", 0)->isVisibleTo(w.dialog));
        EXPECT_EQ(w.text("txtAttrNames"), QStringLiteral("LEN"));
        auto* lvParam = w.w<wid::ListView>("lvParam");
        EXPECT_EQ(lvParam->item(31)->text(), QStringLiteral("Mass"));
        EXPECT_EQ(lvParam->item(31)->iconKey(), QStringLiteral("part_pe"));
        EXPECT_TRUE(lvParam->item(1)->iconKey().isEmpty());
        EXPECT_EQ(w.d().state().titleMap()[31][velto::Settings::ModelParamName],
                  QStringLiteral("Scale"));
        EXPECT_FALSE(w.d().state().changed(Opt::TitleFieldMap));
    }
}

// ---- Check boxes
// -----------------------------------------------------------------------------------

TEST(OptionsDialog, PreviewFollowsTheWeightsAndTheColumnBoxes)
{
    OptionsWorld w;
    w.store("CustomFields", QStringLiteral("0"));
    w.store("AccountFields", QStringLiteral("0"));
    w.store("ZoneFields", QStringLiteral("0"));
    w.loadSettings();
    frmOptions& d = w.open();
    EXPECT_EQ(w.combo("cboLinesIntWeight")->currentIndex(), 1);
    EXPECT_EQ(w.combo("cboLinesExtWeight")->currentIndex(), 2);
    w.box(Opt::AccountFields)->click();
    EXPECT_EQ(w.shown("Picture1", 0), w.image(QStringLiteral("ThinAccoNoCust")));
    EXPECT_EQ(w.shown("Picture1", 1), w.image(QStringLiteral("ThinAccoNoCustNoZona")));
    EXPECT_TRUE(d.state().changed(Opt::AccountFields));
    EXPECT_TRUE(w.applyOn());
    // Equal weights give the thick picture.
    w.combo("cboLinesIntWeight")->setCurrentIndex(2);
    w.box(Opt::CustomFields)->click();
    EXPECT_EQ(w.shown("Picture1", 0), w.image(QStringLiteral("ThickAccoCust")));
    // Changing all back leaves nothing to apply.
    w.box(Opt::CustomFields)->click();
    w.box(Opt::AccountFields)->click();
    w.combo("cboLinesIntWeight")->setCurrentIndex(1);
    EXPECT_FALSE(w.applyOn());
    EXPECT_EQ(d.imlOptions->count(), 25);
}

TEST(OptionsDialog, TheOpeningDrawsThePreviewAndRecordsNothing)
{
    OptionsWorld w;
    w.open();
    // Defaults: both column kinds on, thin horizontal lines under a middle outline.
    EXPECT_EQ(w.shown("Picture1", 0), w.image(QStringLiteral("ThinAccoCust")));
    EXPECT_FALSE(w.d().state().changed(Opt::CustomFields));
    EXPECT_TRUE(w.d().state().pending(Opt::CustomFields).isNull());
}

TEST(OptionsDialog, ClearingTheChangeSheetTurnsOffItsControls)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    w.box(Opt::AddLR)->click();
    EXPECT_FALSE(w.on(w.box(Opt::LinedLR)));
    EXPECT_TRUE(w.box(Opt::LinedLR)->isChecked());
    EXPECT_EQ(d.state().pending(Opt::LinedLR).toBool(), false);
    EXPECT_TRUE(d.state().changed(Opt::LinedLR));
    EXPECT_FALSE(w.on(w.combo("cboLRSheets")));
    EXPECT_FALSE(windowColour(w.combo("cboLRSheets")));
    EXPECT_TRUE(w.w<wid::PictureBox>("picLR")->picture().isNull());
    w.box(Opt::AddLR)->click();
    EXPECT_TRUE(w.on(w.box(Opt::LinedLR)));
    EXPECT_FALSE(w.applyOn());
    EXPECT_FALSE(w.w<wid::PictureBox>("picLR")->picture().isNull());
}

TEST(OptionsDialog, SiteProfileChangeSheetBoxColoursTheCountButLeavesItLocked)
{
    OptionsWorld w;
    w.store("AddLR", QStringLiteral("0"));
    w.loadSettings();
    ctx().settings->SiteProfile = true;
    ctx().AdminList = QStringList{QStringLiteral("ivanov")};
    w.open();
    w.box(Opt::AddLR)->click();
    EXPECT_FALSE(w.on(w.combo("cboLRSheets")));
    EXPECT_TRUE(windowColour(w.combo("cboLRSheets")));
}

TEST(OptionsDialog, BoxesRecordTheirOwnSettingsOnly)
{
    {
        OptionsWorld w;
        w.store("ViewDetaMass", QStringLiteral("1"));
        w.loadSettings();
        frmOptions& d = w.open();
        w.box(Opt::ViewDetaMass)->setCheckState(Qt::PartiallyChecked);
        EXPECT_EQ(d.state().pending(Opt::ViewDetaMass).toString(), QStringLiteral("2"));
        EXPECT_TRUE(d.state().changed(Opt::ViewDetaMass));
        EXPECT_TRUE(w.applyOn());
    }
    {
        OptionsWorld w;
        frmOptions& d = w.open();
        d.chkBox_Click(op::kUnboundMetresBox);
        EXPECT_FALSE(w.applyOn()) << "box 0 holds no setting";
        EXPECT_EQ(d.state().pending(Opt::AddLR).toBool(), true) << "every box was read";
        d.tsOptions->selectTab(8);
        w.box(Opt::ViewDetaGeom)->click();
        EXPECT_TRUE(w.on(w.w("optFormatLBH", 0)));
        EXPECT_TRUE(w.on(w.w("optFormatLBH", 1)));
        EXPECT_TRUE(w.on(w.box(Opt::LBHSpaces))) << "the second format is selected by default";
        w.box(Opt::LBHSpaces)->click();
        EXPECT_EQ(w.w<QRadioButton>("optFormatLBH", 1)->text(), QStringLiteral("L=\nB=\nH="));
        d.tsOptions->selectTab(2);
        w.box(Opt::LogoAdd)->click();
        EXPECT_TRUE(w.on(w.w("txtLogoPath")));
        EXPECT_TRUE(w.on(w.w("cmdLogoPath")));
        EXPECT_TRUE(d.state().changed(Opt::LogoAdd));
        d.tsOptions->selectTab(3);
        w.box(Opt::MarkSymbols)->click();
        EXPECT_FALSE(w.on(w.w("txtSym", 0)));
        EXPECT_FALSE(windowColour(w.w("txtSym", 1)));
    }
}

TEST(OptionsDialog, LinedSheetStoredWithoutTheSheetIsMarkedByTheFirstClick)
{
    OptionsWorld w;
    w.store("AddLR", QStringLiteral("0"));
    w.store("LinedLR", QStringLiteral("1"));
    w.loadSettings();
    frmOptions& d = w.open();
    EXPECT_FALSE(w.applyOn());
    d.tsOptions->selectTab(3);
    w.box(Opt::LenOnlyMetr)->click();
    w.box(Opt::LenOnlyMetr)->click();
    EXPECT_TRUE(d.state().changed(Opt::LinedLR));
    EXPECT_FALSE(d.state().changed(Opt::LenOnlyMetr));
    EXPECT_TRUE(w.applyOn());
}

// ---- Opening from the specification window
// -------------------------------------------------------

TEST(OptionsDialog, OpenedFromTheSpecificationWindowEachTimeFresh)
{
    SpecWorld world;
    frmSpec& spec = world.open();
    QAction* menu = world.action("mnuSettOpt");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    QWidget* owner = nullptr;
    bool modal = false;
    bool clearAtOpening = false;
    ShownOptionsWatch watch([&](frmOptions& d) {
        owner = d.formOwner();
        modal = d.windowModality() == Qt::ApplicationModal;
        clearAtOpening = !d.state().ApplyEnabled() && !d.cmdApply->isEnabled();
        // A change, then the close box.
        d.tsOptions->selectTab(3);
        d.box(Opt::LenOnlyMetr)->click();
        EXPECT_TRUE(d.cmdApply->isEnabled());
        d.close();
    });
    ctx().DialogClosed = false;
    EXPECT_TRUE(menu->isEnabled());
    menu->trigger();
    EXPECT_TRUE(world.messages.texts().isEmpty())
        << world.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(watch.openings(), 1);
    EXPECT_EQ(owner, &spec);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(clearAtOpening);
    EXPECT_TRUE(ctx().DialogClosed);
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmOptions")));

    clearAtOpening = false;
    menu->trigger();
    EXPECT_EQ(watch.openings(), 2);
    EXPECT_TRUE(clearAtOpening) << "the next opening starts with every mark clear";
}

// The frame window reaches the dialog by name and hands itself over as the owner property.
TEST(OptionsDialog, OpenedFromTheFrameWindowThroughItsName)
{
    CadWorld world;
    ctx().ProgramFolder = world.dir.path();
    ctx().settingsStore = std::make_shared<sys::SettingsStore>(world.path(QStringLiteral("cfg")));
    velto::RegisterForm(QStringLiteral("frmOptions"), [] { return new frmOptions; });
    QPointer<frmFrame> frame = new frmFrame;
    frame->Load();
    world.messages.clear();
    QObject* owner = nullptr;
    ShownOptionsWatch watch([&](frmOptions& d) {
        owner = d.property("FormOwner").value<QObject*>();
        d.cmdCancel->click();
    });
    frame->mnuSettOpt_Click();
    EXPECT_EQ(watch.openings(), 1);
    EXPECT_EQ(owner, frame.data());
    EXPECT_TRUE(ctx().DialogClosed);
    EXPECT_TRUE(world.messages.texts().isEmpty())
        << world.messages.texts().join(" | ").toStdString();
    delete frame.data();
    velto::DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Numbering, blank rows and variant
// -------------------------------------------------------------

namespace {

bool red(QLineEdit* box)
{
    return box->palette().color(QPalette::Text) == QColor(255, 0, 0);
}

} // namespace

TEST(OptionsDialog, FirstItemNumber)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"12", true}, {"999", true},   {"100", true},  {"01", false},
        {"0", false}, {"1000", false}, {"007", false}, {"", false},
    };
    for (const auto& [typed, accepted] : cases) {
        OptionsWorld w;
        frmOptions& d = w.open();
        d.tsOptions->selectTab(3);
        auto* box = w.w<QLineEdit>("txtFirstItem");
        box->setText(u(typed));
        EXPECT_EQ(red(box), !accepted) << typed;
        EXPECT_EQ(d.state().pending(Opt::FirstItem).toString(), accepted ? u(typed) : u("1"))
            << typed;
        EXPECT_EQ(w.applyOn(), accepted && u(typed) != u("1")) << typed;
    }
    OptionsWorld w;
    frmOptions& d = w.open();
    w.w<QLineEdit>("txtFirstItem")->setText(QString::fromUtf8("1а"));
    EXPECT_TRUE(red(w.w<QLineEdit>("txtFirstItem")));
    EXPECT_FALSE(d.state().changed(Opt::FirstItem));
}

TEST(OptionsDialog, PerSectionListsAreJoinedFromTheirBoxes)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    w.w<QLineEdit>("txtItemStep", 1)->setText(QStringLiteral("2"));
    EXPECT_EQ(d.state().pending(Opt::ItemsStepBeteenRecords).toString(), u("1,2,1,1,1,1"));
    EXPECT_TRUE(d.state().changed(Opt::ItemsStepBeteenRecords));
    w.w<QLineEdit>("txtItemStep", 2)->setText(QStringLiteral("0"));
    EXPECT_FALSE(red(w.w<QLineEdit>("txtItemStep", 2))) << "0 is taken in a step box";
    w.w<QLineEdit>("txtItemStep", 2)->setText(QStringLiteral("1"));
    w.w<QLineEdit>("txtItemStep", 1)->setText(QStringLiteral("1"));
    EXPECT_FALSE(d.state().changed(Opt::ItemsStepBeteenRecords));
    EXPECT_FALSE(w.applyOn());

    // A red box keeps the stored list pending, whatever the other boxes say.
    w.store("ItemsReserveBeteenSections", u("0,0,0,0,0,0"));
    w.w<QLineEdit>("txtItemReserve", 0)->setText(QStringLiteral("4"));
    EXPECT_TRUE(d.state().changed(Opt::ItemsReserveBeteenSections));
    w.w<QLineEdit>("txtItemReserve", 3)->setText(QString());
    EXPECT_TRUE(red(w.w<QLineEdit>("txtItemReserve", 3)));
    EXPECT_EQ(d.state().pending(Opt::ItemsReserveBeteenSections).toString(), u("0,0,0,0,0,0"));
    EXPECT_FALSE(d.state().changed(Opt::ItemsReserveBeteenSections));
    w.w<QLineEdit>("txtItemReserve", 3)->setText(QStringLiteral("5"));
    EXPECT_FALSE(red(w.w<QLineEdit>("txtItemReserve", 3)));
    EXPECT_EQ(d.state().pending(Opt::ItemsReserveBeteenSections).toString(), u("4,0,0,5,0,0"));
    EXPECT_TRUE(d.state().changed(Opt::ItemsReserveBeteenSections));

    // Nothing stored for the section headings: nine values differ from the seven of the
    // default, even when every box shows 1.
    w.w<QLineEdit>("txtEmptyRowsSect", 0)->setText(QStringLiteral("2"));
    w.w<QLineEdit>("txtEmptyRowsSect", 0)->setText(QStringLiteral("1"));
    EXPECT_EQ(d.state().pending(Opt::EmptyRowsBeteenSections).toString(), u("1,1,1,1,1,1,1,1,1"));
    EXPECT_TRUE(d.state().changed(Opt::EmptyRowsBeteenSections));
    w.w<QLineEdit>("txtEmptyRowsRec", 2)->setText(QStringLiteral("100"));
    EXPECT_TRUE(red(w.w<QLineEdit>("txtEmptyRowsRec", 2)));
    EXPECT_FALSE(d.state().changed(Opt::EmptyRowsBeteenRecords));
}

TEST(OptionsDialog, VariantChoiceDisablesTheNewSheetBoxAndShowsItsCaptionBold)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    EXPECT_TRUE(w.w<QRadioButton>("optVarSp", 0)->font().bold());
    EXPECT_FALSE(w.w<QRadioButton>("optVarSp", 1)->font().bold());
    d.tsOptions->selectTab(3);
    w.w<QRadioButton>("optVarSp", 1)->click();
    EXPECT_TRUE(w.selected("optVarSp", 1));
    EXPECT_FALSE(w.selected("optVarSp", 0));
    EXPECT_FALSE(w.on(w.box(Opt::PedaWithNewPage)));
    EXPECT_TRUE(w.w<QRadioButton>("optVarSp", 1)->font().bold());
    EXPECT_EQ(d.state().pending(Opt::VariantSpec).toString(), u("1"));
    EXPECT_TRUE(w.applyOn());
    w.w<QRadioButton>("optVarSp", 0)->click();
    EXPECT_TRUE(w.on(w.box(Opt::PedaWithNewPage)));
    EXPECT_FALSE(w.applyOn());
}

// ---- Design page handlers
// ---------------------------------------------------------------------------

TEST(OptionsDialog, ThickHorizontalLinesAreRecordedAndPreviewed)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    w.combo("cboLinesIntWeight")->setCurrentIndex(3);
    EXPECT_EQ(d.state().pending(Opt::LinesIntWeight).toString(), u("3"));
    EXPECT_TRUE(d.state().changed(Opt::LinesIntWeight));
    EXPECT_EQ(w.shown("Picture1", 0), w.image(QStringLiteral("ThickAccoCust")));
    EXPECT_FALSE(d.state().changed(Opt::CustomFields)) << "the preview records no box";
    EXPECT_TRUE(w.applyOn());
}

TEST(OptionsDialog, CombosAndLanguageRecordTheirChoice)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    w.combo("cboProjIndexName")->setCurrentIndex(1);
    EXPECT_EQ(d.state().pending(Opt::ProjIndexName).toString(), u("Шифр"));
    w.combo("cboFirstPageNumber")->setCurrentIndex(2);
    EXPECT_EQ(d.state().pending(Opt::FirstPageNumber).toString(), u("3"));
    w.combo("cboLRSheets")->setCurrentIndex(5);
    EXPECT_EQ(d.state().pending(Opt::AddLRIfSheetsCountGreateThan).toInt(), 5);
    EXPECT_TRUE(d.state().changed(Opt::AddLRIfSheetsCountGreateThan));
    w.w<QRadioButton>("optLangSp", 1)->click();
    EXPECT_EQ(d.state().pending(Opt::LanguageSpec).toString(), u("1"));
    EXPECT_TRUE(w.selected("optLangSp", 1));
    EXPECT_FALSE(w.selected("optLangSp", 0));
    for (Opt o : {Opt::ProjIndexName, Opt::FirstPageNumber, Opt::LanguageSpec})
        EXPECT_TRUE(d.state().changed(o)) << op::OptKeyName(o).toStdString();
    // Back to what is set: nothing to apply.
    w.combo("cboProjIndexName")->setCurrentIndex(0);
    w.combo("cboFirstPageNumber")->setCurrentIndex(0);
    w.combo("cboLRSheets")->setCurrentIndex(2);
    w.w<QRadioButton>("optLangSp", 0)->click();
    EXPECT_FALSE(w.applyOn());
}

TEST(OptionsDialog, TheFontChoiceIsRecordedAndShownOnItsLabel)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    auto* fonts = w.combo("cboFonts");
    if (fonts->count() == 0) GTEST_SKIP() << "neither Arial nor ISOCPEUR is installed here";
    fonts->setCurrentIndex(fonts->count() - 1);
    const QString chosen = fonts->currentText();
    EXPECT_EQ(fonts->toolTip(), chosen);
    EXPECT_EQ(w.w<QLabel>("lblFontName")->font().family(), chosen);
    EXPECT_EQ(d.state().pending(Opt::ExcelFontName).toString(), chosen);
    EXPECT_EQ(d.state().changed(Opt::ExcelFontName), chosen != u("Arial"));
}

TEST(OptionsDialog, AdministratorsTypedAreCleanedAndCompared)
{
    struct Case {
        const char* typed;
        QStringList current;
        QStringList pending;
        bool changed;
    };
    const std::vector<Case> cases = {
        {" ivanov , ,petrov,,", {"ivanov", "petrov"}, {"ivanov", "petrov"}, false},
        {"petrov,ivanov", {"ivanov", "petrov"}, {"petrov", "ivanov"}, false},
        {"Ivanov", {"ivanov"}, {"Ivanov"}, true},
        {"a,a", {"a", "b"}, {"a", "a"}, true},
        {"", {QString()}, {QString()}, false},
        {"ivanov", {QString()}, {"ivanov"}, true},
        {",,", {"ivanov"}, {QString()}, true},
    };
    for (const Case& c : cases) {
        OptionsWorld w;
        ctx().AdminList = c.current;
        frmOptions& d = w.open();
        EXPECT_FALSE(w.applyOn()) << c.typed;
        w.w<QLineEdit>("txtAdmins")->setText(QStringLiteral("someone"));
        w.w<QLineEdit>("txtAdmins")->setText(u(c.typed));
        EXPECT_EQ(d.state().pending(Opt::Admins).toStringList(), c.pending) << c.typed;
        EXPECT_EQ(d.state().changed(Opt::Admins), c.changed) << c.typed;
        EXPECT_EQ(w.text("txtAdmins"), u(c.typed)) << "the box keeps what was typed";
    }
}

// ---- Title-block, specification and CAD page handlers
// -------------------------------------------------

TEST(OptionsDialog, LogoPathAndChangeValue)
{
    OptionsWorld w;
    const QString logo = w.dir.filePath("Logo.png");
    QPixmap pm(8, 8);
    pm.fill(Qt::red);
    ASSERT_TRUE(pm.save(logo));
    const QString noDot = w.dir.filePath("logo");
    ASSERT_TRUE(QFile::copy(logo, noDot));
    w.store("LogoAdd", QStringLiteral("1"));
    w.store("LogoPath", logo);
    w.loadSettings();
    frmOptions& d = w.open();
    auto* path = w.w<QLineEdit>("txtLogoPath");
    EXPECT_FALSE(red(path));
    EXPECT_FALSE(w.w<wid::PictureBox>("imgLogo")->picture().isNull());
    // Another letter case is the same file name.
    path->setText(logo.left(logo.size() - 8) + QStringLiteral("LOGO.PNG"));
    EXPECT_FALSE(d.state().changed(Opt::LogoPath));
    // An existing file without any dot in its path stays red and shows nothing.
    if (!w.dir.path().contains('.')) {
        path->setText(noDot);
        EXPECT_TRUE(red(path));
        EXPECT_TRUE(w.w<wid::PictureBox>("imgLogo")->picture().isNull());
        EXPECT_TRUE(d.state().changed(Opt::LogoPath));
    }
    // The file dialog: its title and filters; Cancel keeps the path.
    wid::OpenFileRequest asked;
    QString answer;
    velto::Replacement<std::shared_ptr<wid::FileDialogs>> dialogs{
        ctx().fileDialogs,
        std::make_shared<wid::AnsweringFileDialogs>([&](const wid::OpenFileRequest& r) {
            asked = r;
            return answer;
        })};
    path->setText(logo);
    d.cmdLogoPath_Click();
    EXPECT_EQ(asked.title, u("Выбор логотипа"));
    EXPECT_EQ(asked.filters.size(), 15u);
    EXPECT_EQ(path->text(), logo) << "Cancel keeps the path";
    answer = w.dir.filePath("other.png");
    d.cmdLogoPath_Click();
    EXPECT_EQ(path->text(), answer);
    EXPECT_TRUE(d.state().changed(Opt::LogoPath));

    // The change value: "Зам." recorded, "—" records nothing and leaves the mark.
    auto* izml = w.combo("cboIzml");
    izml->setCurrentIndex(1);
    EXPECT_EQ(d.state().pending(Opt::IzmlValue).toString(), u("Зам."));
    EXPECT_TRUE(d.state().changed(Opt::IzmlValue));
    izml->setCurrentIndex(2);
    EXPECT_EQ(d.state().pending(Opt::IzmlValue).toString(), u("Зам."));
    EXPECT_TRUE(d.state().changed(Opt::IzmlValue));
    EXPECT_EQ(izml->toolTip(), u("\"—\" на заглавном листе"));
    izml->setCurrentIndex(0);
    EXPECT_FALSE(d.state().changed(Opt::IzmlValue));
}

TEST(OptionsDialog, ANewDialogChoosingTheDashRecordsNothing)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    w.combo("cboIzml")->setCurrentIndex(2);
    EXPECT_TRUE(d.state().pending(Opt::IzmlValue).isNull());
    EXPECT_FALSE(d.state().changed(Opt::IzmlValue));
    EXPECT_FALSE(w.applyOn());
}

TEST(OptionsDialog, SpecificationPageHandlers)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    d.tsOptions->selectTab(3);
    // Standards: GOST, one line for both spellings, cannot be cleared.
    d.lstStan->clickCheckbox(d.lstStan->item(1));
    EXPECT_TRUE(d.lstStan->item(1)->checked());
    EXPECT_FALSE(w.applyOn());
    d.lstStan->clickCheckbox(d.lstStan->item(2)); // ОСТ
    d.lstStan->clickCheckbox(d.lstStan->item(7)); // DIN
    EXPECT_EQ(d.state().pending(Opt::Standards).toString(), u("GOST,ГОСТ,ОСТ,DIN"));
    EXPECT_TRUE(d.state().changed(Opt::Standards));
    d.lstStan->clickCheckbox(d.lstStan->item(2));
    d.lstStan->clickCheckbox(d.lstStan->item(7));
    EXPECT_FALSE(d.state().changed(Opt::Standards));

    // Sort orders and the mass of parts without a drawing.
    w.w<QRadioButton>("optObozSortBy", 2)->click();
    EXPECT_EQ(d.state().pending(Opt::ObozSortBy).toString(), u("2"));
    EXPECT_TRUE(w.selected("optObozSortBy", 2));
    EXPECT_FALSE(w.selected("optObozSortBy", 0));
    w.w<QRadioButton>("optPrchSortBy", 1)->click();
    EXPECT_TRUE(d.state().changed(Opt::PrchSortBy));
    w.w<QRadioButton>("optStanSortBy", 0)->click();
    EXPECT_FALSE(d.state().changed(Opt::StanSortBy));
    w.combo("cboMassBCH")->setCurrentIndex(2);
    EXPECT_EQ(d.state().pending(Opt::MassForDetaLessDrawing).toString(), u("2"));

    // The note keeps its line breaks; the comparison is on one line.
    ctx().settings->PageApprovalNote = u("Размножать по указанию");
    d.txtPageApprNote->setText(u("Размножать\r\n\r\nпо  указанию "));
    EXPECT_EQ(d.state().pending(Opt::PageApprovalNote).toString(), u("Размножать\r\nпо указанию"));
    EXPECT_FALSE(d.state().changed(Opt::PageApprovalNote));
    EXPECT_EQ(d.txtPageApprNote->Text(), u("Размножать\r\n\r\nпо  указанию ")) << "kept as typed";

    w.w<QLineEdit>("txtDocsForWiring")->setText(u("СБ, МЭ"));
    EXPECT_EQ(d.state().pending(Opt::DocsForWiring).toString(), u("СБ,МЭ"));
    EXPECT_TRUE(d.state().changed(Opt::DocsForWiring));
}

TEST(OptionsDialog, CadPageHandlers)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    d.tsOptions->selectTab(5);
    // Three clicks on the toolbar look come back to the first with nothing to apply.
    for (int i = 0; i < 3; ++i) {
        auto* shown = w.w<QPushButton>("cmdViewOfVeltoBar", i);
        ASSERT_TRUE(shown->isVisibleTo(&d)) << i;
        shown->click();
        EXPECT_FALSE(shown->isVisibleTo(&d)) << i;
        EXPECT_EQ(d.state().changed(Opt::ViewOfVeltoBar), i != 2) << i;
    }
    EXPECT_EQ(w.w<QLabel>("lblToolTipText")->text(), u("(с надписями):"));
    EXPECT_FALSE(w.applyOn());

    // Parts-list titles: the defaults disable the boxes; an edit sets the mark until Apply.
    EXPECT_FALSE(w.on(w.w("txtPartsListTitle", 0)));
    EXPECT_FALSE(w.on(w.w("lblPartsListTitle", 2)));
    w.w<QCheckBox>("chkPartsListTitleDef")->click();
    EXPECT_TRUE(w.on(w.w("txtPartsListTitle", 0)));
    w.w<QLineEdit>("txtPartsListTitle", 0)->setText(QStringLiteral("POS"));
    EXPECT_TRUE(d.state().changed(Opt::PartsListTitles));
    w.w<QLineEdit>("txtPartsListTitle", 0)->setText(QStringLiteral("ITEM"));
    EXPECT_TRUE(d.state().changed(Opt::PartsListTitles)) << "the mark stays until Apply";
    w.w<QCheckBox>("chkPartsListTitleDef")->click();
    EXPECT_EQ(w.text("txtPartsListTitle", 0), QStringLiteral("ITEM"));

    // Parameter names: cleaned, the default for an empty box, the stored names again when the
    // kind is chosen anew.
    d.tsOptions->selectTab(8);
    auto* names = w.w<QLineEdit>("txtAttrNames");
    names->setText(u(", L , PL,,G_L ,"));
    EXPECT_EQ(d.state().pending(Opt::AttrNamesFor).toStringList()[0], u("L,PL,,G_L"));
    EXPECT_TRUE(d.state().changed(Opt::AttrNamesFor));
    auto* kinds = w.combo("cboAttrNamesFor");
    kinds->setCurrentIndex(1);
    d.cboAttrNamesFor_Click();
    EXPECT_EQ(names->text(), u("Width"));
    EXPECT_FALSE(d.state().changed(Opt::AttrNamesFor)) << "the mark describes the chosen kind";
    names->setText(QString());
    EXPECT_EQ(d.state().pending(Opt::AttrNamesFor).toStringList()[1], u("Width"));
    kinds->setCurrentIndex(0);
    d.cboAttrNamesFor_Click();
    EXPECT_EQ(names->text(), u("L,PL,G_L"));
}

TEST(OptionsDialog, OriginSymbols)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    d.tsOptions->selectTab(3);
    auto* sym0 = w.w<QLineEdit>("txtSym", 0);
    auto* sym1 = w.w<QLineEdit>("txtSym", 1);
    sym0->setText(QStringLiteral("*"));
    sym1->setText(QStringLiteral("*"));
    EXPECT_TRUE(red(sym0));
    EXPECT_TRUE(red(sym1));
    EXPECT_EQ(d.state().pending(Opt::SymbolOriginal).toString(), QStringLiteral("*"));
    EXPECT_EQ(d.state().pending(Opt::SymbolBorrow).toString(), QStringLiteral("*"));
    // Switching the symbols off resets red boxes and keeps what was recorded.
    w.box(Opt::MarkSymbols)->click();
    EXPECT_EQ(sym0->text(), QStringLiteral("0"));
    EXPECT_EQ(sym1->text(), QStringLiteral("1"));
    EXPECT_FALSE(red(sym0));
    EXPECT_FALSE(w.on(sym0));
    EXPECT_EQ(d.state().pending(Opt::SymbolBorrow).toString(), QStringLiteral("*"));
    w.box(Opt::MarkSymbols)->click();
    sym1->setText(QStringLiteral("+"));
    EXPECT_FALSE(red(sym0));
    // The second kind: its own labels and symbols; a typed symbol is trimmed.
    w.w<QRadioButton>("optSym", 1)->click();
    EXPECT_EQ(d.state().pending(Opt::MarkSymbolsType).toString(), QStringLiteral("1"));
    EXPECT_EQ(w.w<QLabel>("lblSym", 0)->text(), u("перв."));
    EXPECT_EQ(w.w<QLabel>("lblSym", 1)->text(), u("втор."));
    EXPECT_EQ(sym0->text(), QStringLiteral("0"));
    sym0->setText(QStringLiteral(" A "));
    EXPECT_EQ(d.state().pending(Opt::SymbolPrimaryUsed).toString(), QStringLiteral("A"));
    EXPECT_TRUE(d.state().changed(Opt::SymbolPrimaryUsed));
    // Back to the first kind: the symbols recorded for it are shown again (both boxes were read
    // when "+" was typed).
    w.w<QRadioButton>("optSym", 0)->click();
    EXPECT_EQ(w.w<QLabel>("lblSym", 0)->text(), u("ориг."));
    EXPECT_EQ(sym0->text(), QStringLiteral("0"));
    EXPECT_EQ(sym1->text(), QStringLiteral("+"));
    // Entering a box selects its whole text.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(sym1, &in);
    QCoreApplication::processEvents();
    EXPECT_EQ(sym1->selectedText(), QStringLiteral("+"));
}

TEST(OptionsDialog, ParameterNamesOfTheTitleFields)
{
    OptionsWorld w;
    ctx().settings->CustomProperties[2][velto::Settings::ModelParamName] = QStringLiteral("REF");
    frmOptions& d = w.open();
    auto* lvParam = w.w<wid::ListView>("lvParam");
    wid::ListItem* mass = lvParam->item(31); // field 30, "Масса"
    ASSERT_EQ(mass->subItem(1), u("Масса"));
    auto edit = [&](wid::ListItem* row, const QString& text) {
        w.messages.clear();
        lvParam->setSelectedItem(row);
        row->setText(text);
    };
    edit(mass, QStringLiteral("  Mass "));
    EXPECT_EQ(mass->text(), QStringLiteral("Mass"));
    EXPECT_EQ(mass->iconKey(), QStringLiteral("part_pe"));
    EXPECT_FALSE(mass->icon(0).isNull());
    EXPECT_EQ(d.state().titleMap()[30][velto::Settings::ModelParamName], QStringLiteral("Mass"));
    EXPECT_TRUE(d.state().changed(Opt::TitleFieldMap));
    EXPECT_TRUE(w.applyOn());

    const std::vector<std::pair<const char*, const char*>> refused = {
        {"Ma ss", "Имя параметра включает пробелы"},
        {"1Mass", "Имя параметра начинается не с буквы"},
        {"Ma-ss", "Имя параметра включает недопустимые символы"},
        {"A1234567890123456789012345678901", "Длина имени параметра превышет 31 символ"},
        {"REF", "Параметр \"REF\" уже есть"},
    };
    for (const auto& [name, message] : refused) {
        edit(mass, u(name));
        ASSERT_EQ(w.messages.messages().size(), 1u) << name;
        EXPECT_EQ(w.messages.last().text, u(message)) << name;
        EXPECT_EQ(mass->text(), QStringLiteral("Mass")) << name;
    }
    edit(mass, QStringLiteral("A123456789012345678901234567890"));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << "31 characters pass";
    edit(lvParam->item(3), QStringLiteral("REF"));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << "its own name again";
    edit(lvParam->item(3), QStringLiteral("ref"));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << "letter case counts";
    edit(lvParam->item(3), QStringLiteral("REF"));
    // Clearing the name unlinks the field; back to the table the mark is clear.
    edit(mass, QString());
    EXPECT_TRUE(mass->icon(0).isNull());
    EXPECT_FALSE(d.state().changed(Opt::TitleFieldMap));
    EXPECT_FALSE(w.applyOn());
}

TEST(OptionsDialog, FrequentMaterialsAreWrittenAtOnce)
{
    OptionsWorld w;
    const QString db = w.seedDatabase();
    frmOptions& d = w.open();
    d.tsOptions->selectTab(2);
    auto* list = w.w<wid::ListView>("lvFrequentMate");
    auto count = [&](int option) {
        const QString t = w.w<QRadioButton>("optFrequent", option)->text();
        return t.mid(t.indexOf('(') + 1).chopped(1).toInt();
    };
    const int frequent = count(1), rare = count(2);
    ASSERT_GT(rare, 0);
    wid::ListItem* row = nullptr;
    for (int i = 1; i <= list->itemCount() && !row; ++i)
        if (!list->item(i)->checked()) row = list->item(i);
    ASSERT_TRUE(row);
    const QString name = row->text();
    list->clickCheckbox(row);
    EXPECT_EQ(count(1), frequent + 1);
    EXPECT_EQ(count(2), rare - 1);
    EXPECT_FALSE(w.applyOn()) << "a material is no pending setting";
    dbc::Connection c(db);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT FREQUENT FROM MATES WHERE MATE = ?"), {name}).toInt(),
              1);

    // In the frequent view an unchecked row stays until the view is chosen again.
    w.w<QRadioButton>("optFrequent", 1)->click();
    EXPECT_EQ(list->itemCount(), frequent + 1);
    wid::ListItem* other = list->item(1)->text() == name ? list->item(2) : list->item(1);
    list->clickCheckbox(other);
    EXPECT_EQ(list->itemCount(), frequent + 1);
    EXPECT_EQ(count(1), frequent);
    w.w<QRadioButton>("optFrequent", 1)->click();
    EXPECT_EQ(list->itemCount(), frequent);

    d.cmdCancel->click();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT FREQUENT FROM MATES WHERE MATE = ?"), {name}).toInt(),
              1)
        << "Выход keeps what was written";
}

TEST(OptionsDialog, ChoicesOfTheCadPages)
{
    {
        OptionsWorld w;
        w.store("ViewNameLanguage", QStringLiteral("1"));
        w.loadSettings();
        w.open();
        EXPECT_EQ(w.w<QLabel>("lblViewsNames")->text(),
                  QStringLiteral("A B C D E F G H J K L M N P Q R S T U V W X Y Z"))
            << "shown at the opening too";
        EXPECT_FALSE(w.applyOn());
    }
    OptionsWorld w;
    frmOptions& d = w.open();
    EXPECT_EQ(w.w<QLabel>("lblViewsNames")->text(),
              u("А Б В Г Д Е Ж И К Л М Н П Р С Т У Ф Ц Ш Щ Э Ю Я"));
    w.combo("cboViewNameLang")->setCurrentIndex(1);
    EXPECT_EQ(d.state().pending(Opt::ViewNameLanguage).toString(), QStringLiteral("1"));
    EXPECT_TRUE(w.w<QLabel>("lblViewsNames")->text().startsWith(QStringLiteral("A B C")));
    w.combo("cboToPnum")->setCurrentIndex(2);
    EXPECT_TRUE(d.state().changed(Opt::ObozNaimToPartNumber));
    w.combo("cboToPnum")->setCurrentIndex(0);
    EXPECT_FALSE(d.state().changed(Opt::ObozNaimToPartNumber));
    w.combo("cboObozNaimFrom")->setCurrentIndex(3);
    EXPECT_EQ(d.state().pending(Opt::ObozNaimFrom).toString(), QStringLiteral("3"));
    w.combo("cboAttrToNaim")->setCurrentIndex(2);
    EXPECT_EQ(d.state().pending(Opt::AttrToNaim).toString(), QStringLiteral("2"));
    d.tsOptions->selectTab(5);
    w.w<QRadioButton>("optShowScaleIf", 1)->click();
    EXPECT_EQ(d.state().pending(Opt::ShowViewScaleIf).toString(), QStringLiteral("1"));
    EXPECT_TRUE(w.selected("optShowScaleIf", 1));
    w.w<QRadioButton>("optStartSpecWin", 1)->click();
    EXPECT_TRUE(d.state().changed(Opt::StatrtSpecWindow));
    // The size format: the spaced form only with the second format.
    d.tsOptions->selectTab(8);
    w.box(Opt::ViewDetaGeom)->click();
    EXPECT_TRUE(w.on(w.box(Opt::LBHSpaces)));
    w.w<QRadioButton>("optFormatLBH", 0)->click();
    EXPECT_FALSE(w.on(w.box(Opt::LBHSpaces)));
    EXPECT_EQ(d.state().pending(Opt::FormatLBH).toString(), QStringLiteral("0"));
    w.w<QRadioButton>("optFormatLBH", 1)->click();
    EXPECT_TRUE(w.on(w.box(Opt::LBHSpaces)));
    EXPECT_FALSE(d.state().changed(Opt::FormatLBH));
}

TEST(OptionsDialog, FrameTemplatesUpdateShowsOwnerAndDialogAgain)
{
    OptionsWorld w;
    QWidget owner;
    owner.show();
    int seen = 0;
    bool ownerBack = false, modalAgain = false, markKept = false;
    ShownOptionsWatch watch([&](frmOptions& d) {
        if (++seen > 1) return;
        d.tsOptions->selectTab(1);
        d.box(Opt::AccountFields)->click();
        d.tsOptions->selectTab(5);
        // The dialog shown again runs its own loop inside the click: another timer answers it.
        QTimer::singleShot(0, &d, [&] {
            ownerBack = owner.isVisible();
            modalAgain = d.isVisible() && d.windowModality() == Qt::ApplicationModal;
            markKept = d.state().changed(Opt::AccountFields) && d.cmdApply->isEnabled();
            d.cmdCancel->click();
        });
        d.control<QPushButton>(QStringLiteral("cmdFramesUpdateAI"))->click();
    });
    frmOptions::ShowFor(&owner);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(ownerBack);
    EXPECT_TRUE(modalAgain);
    EXPECT_TRUE(markKept);
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmOptions")));
}
