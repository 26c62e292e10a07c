// The values moved between the title-block editor and the attribute record: the window filled and
// read back, changed fields marked and coloured, dates, mass, scale and litera texts.

#include "ui/title/TitleTransfer.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TriStateCheck.h"
#include "ui/title/TitleFields.h"
#include "ui/title/frmTitle1.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace velto {

namespace {

const QString kBlankMark = QStringLiteral("Загот");

// The part of a text before its last "." when that "." stands after the first character.
QString titleCutExtension(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot >= 1 ? text.left(dot) : text;
}

QString titleMember(const clsAttDoc& rec, const QString& member)
{
    return rec.TextByName(member);
}

// A field's member through FieldOrDrawingValue, by the field's row.
QString titleFieldValue(const clsAttDoc& rec, TitleField field)
{
    return FieldOrDrawingValue(titleMember(rec, TitleFieldRows()[size_t(field)].member()), field);
}

// The text box of a field.
wid::TextBox& titleFieldBox(const frmTitle1& form, TitleField field)
{
    return *form.textBox(TitleFieldRows()[size_t(field)].textBox());
}

// Sets a box's text, or runs its change handling when it already holds the text.
void titleSetOrRecolour(wid::TextBox& box, const QString& text)
{
    if (box.Text() == text)
        Q_EMIT box.Change();
    else
        box.setText(text);
}

clsVelto& titleVelto()
{
    if (!ctx().Velto) throw rt::Error(QStringLiteral("Нет связи с CAD-системой"));
    return *ctx().Velto;
}

// The text of a box of several lines on the lines the box shows it on: where the box wraps a
// line at a blank, the line ends there with a line break, so that the title block's three lines
// take the lines the user saw instead of one line squeezed to the cell's width. A line wrapped
// inside a word is not broken there (the word stays whole); a box that shows nothing, or holds
// more than it shows, gives its text as it stands.
QString titleTextOnShownLines(const wid::TextBox& box)
{
    const auto* edit = qobject_cast<const QPlainTextEdit*>(box.editor());
    if (!edit || !edit->isVisible() || edit->lineWrapMode() == QPlainTextEdit::NoWrap)
        return box.Text();
    QString shown = edit->toPlainText();
    if (shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n")) != box.Text()) return box.Text();
    const QTextDocument* doc = edit->document();
    QStringList lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        doc->documentLayout()->blockBoundingRect(block); // lays the block out as the box does
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        QString line;
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine shownLine = layout->lineAt(i);
            line += text.mid(shownLine.textStart(), shownLine.textLength());
            if (i + 1 < layout->lineCount() && line.endsWith(QLatin1Char(' '))) {
                lines << rt::RTrim(line);
                line.clear();
            }
        }
        lines << (layout && layout->lineCount() > 0 ? line : text);
    }
    return lines.join(QStringLiteral("\r\n"));
}

wid::ImageCombo* titleMaterialsCombo(const frmTitle1& form)
{
    return form.controls().as<wid::ImageCombo>(QStringLiteral("icMates"));
}

void fillTitleForm(frmTitle1& form, clsAttDoc& rec, const QString& frameName)
{
    const auto box = [&](const char* name) -> wid::TextBox& {
        return *form.textBox(QString::fromLatin1(name));
    };
    const auto check = [&](const char* name) -> wid::TriStateCheck& {
        return *form.check(QString::fromLatin1(name));
    };
    const auto field = [&](TitleField f) -> wid::TextBox& { return titleFieldBox(form, f); };
    const auto value = [&](TitleField f) { return titleFieldValue(rec, f); };
    const auto member = [&](const char* name) { return rec.TextByName(QString::fromLatin1(name)); };
    const auto setMember = [&](const char* name, const QString& v) {
        rec.SetByName(QString::fromLatin1(name), v);
    };
    const auto fieldMember = [&](TitleField f) {
        return rec.TextByName(TitleFieldRows()[size_t(f)].member());
    };
    const auto setFieldMember = [&](TitleField f, const QString& v) {
        rec.SetByName(TitleFieldRows()[size_t(f)].member(), v);
    };

    // Designation and name from the file name, for the name and designation below when the
    // document leaves them empty.
    QString obozSubst;
    QString naimSubst;
    FileNameSubstitutes(rec.aFile(), obozSubst, naimSubst);

    // The definition name of the title block, from which writing back takes the sheet format.
    form.statusBar()->panel(2)->setText(frameName);

    // Change block. Its date is decided after the document number is in its box: by the date's
    // check box, a number there dates the change today.
    field(TitleFieldIzme).setText(value(TitleFieldIzme));
    field(TitleFieldIzml)
        .setText(fieldMember(TitleFieldIzme) == QStringLiteral("—") ? QStringLiteral("Нов.")
                                                                    : value(TitleFieldIzml));
    field(TitleFieldNdoc).setText(value(TitleFieldNdoc));
    setFieldMember(TitleFieldIzmd, TitleDateField(field(TitleFieldNdoc), field(TitleFieldIzmd),
                                                  check("chkIzmd"), value(TitleFieldIzmd)));
    field(TitleFieldPage).setText(fieldMember(TitleFieldPage));
    box("txtIzmk").setText(member("aIzmk"));

    // Project index: the CAD system's active project for a document without one, kept as the
    // loaded value before the box is set, since the box's change colours it against that value;
    // an unchecked project box leaves the field empty.
    QString proj = value(TitleFieldProj);
    if (proj.isEmpty()) {
        proj = titleVelto().ActiveProject();
        setMember("aProjFirst", proj);
    }
    if (check("chkProj").Value() == 0) {
        setFieldMember(TitleFieldProj, QString());
        proj.clear();
    }
    titleSetOrRecolour(field(TitleFieldProj), proj);

    // First use and reference number.
    field(TitleFieldPerv).setText(value(TitleFieldPerv));
    field(TitleFieldSpra).setText(value(TitleFieldSpra));

    // Approval sheet and title page: the approval designation is shown only without a title
    // page, whose own dialog holds it.
    const bool hasTit = !rec.TitYes().isEmpty();
    const QString obozLU = member("ObozLU");
    check("chkLU").setValue(!hasTit && !obozLU.isEmpty() ? 1 : 0);
    box("txtObozLU").setText(hasTit ? QString() : obozLU);
    check("chkTitPage").setValue(hasTit ? 1 : 0);
    form.controls().as<QWidget>(QStringLiteral("cmdTitPage"))->setVisible(hasTit);

    // The added signature row's label.
    field(TitleFieldAddb).setText(value(TitleFieldAddb));

    // Signature rows and their dates, each date renewed by its check box. All the names first:
    // a date is decided by whether its row's name box holds a name.
    const struct {
        TitleField name;
        TitleField date;
        const char* check;
    } signatures[] = {
        {TitleFieldDesi, TitleFieldDesd, "chkDesd"}, {TitleFieldChec, TitleFieldChed, "chkChed"},
        {TitleFieldTcon, TitleFieldTcod, "chkTcod"}, {TitleFieldAddf, TitleFieldAddd, "chkAddd"},
        {TitleFieldNcon, TitleFieldNcod, "chkNcod"}, {TitleFieldAppr, TitleFieldAppd, "chkAppd"},
    };
    for (const auto& s : signatures)
        field(s.name).setText(value(s.name));
    for (const auto& s : signatures)
        setFieldMember(s.date,
                       TitleDateField(field(s.name), field(s.date), check(s.check), value(s.date)));
    // The extra signature rows as the record holds them (read, or the default texts): a row
    // left from the previous document would go into this one's.
    for (int n = 7; n <= 9; ++n)
        for (const char* kind : {"Job", "Fam", "Dat"})
            form.textBox(QStringLiteral("txt%1%2").arg(QLatin1String(kind)).arg(n))
                ->setText(rec.TextByName(QStringLiteral("a%1%2").arg(QLatin1String(kind)).arg(n)));

    // Name and designation, else the file name's. The designation's change handling fills the
    // approval designation and suggests a document kind; the steps below that set those come
    // after it.
    const QString naim = value(TitleFieldNaim);
    field(TitleFieldNaim).setText(!rt::Trim(naim).isEmpty() ? naim : naimSubst);
    const QString oboz = value(TitleFieldOboz);
    field(TitleFieldOboz).setText(!rt::Trim(oboz).isEmpty() ? oboz : obozSubst);

    // Document kind: the record's, else the one last read from the model; when both are blank
    // the box keeps the kind the designation suggested.
    if (rt::Trim(fieldMember(TitleFieldTdoc)).isEmpty())
        setFieldMember(TitleFieldTdoc,
                       ctx().settings->CustomProperties[TitleFieldTdoc][Settings::OneLineValue]);
    const QString tdoc = fieldMember(TitleFieldTdoc);
    if (!rt::Trim(tdoc).isEmpty()) field(TitleFieldTdoc).setText(tdoc);
    if (field(TitleFieldTdoc).Text().isEmpty()) field(TitleFieldTdoc).setText(tdoc);

    // Material: for a record without one, a part's CAD material names the catalogue's material.
    // A blank's material is coloured as a blank unless the field shows as changed.
    const QString partMate = member("aPartMate");
    if (fieldMember(TitleFieldMate).isEmpty() && !partMate.isEmpty()) {
        clsDesiDocDB& db = *ctx().DesiDocDB;
        const QStringList mates = db.MateObozByMateAI(partMate);
        int32_t rid = 0;
        setFieldMember(TitleFieldMate,
                       db.TextFromDBWidthCrLf(QStringLiteral("MATES"), QStringLiteral("MATE"),
                                              QStringLiteral("CAD"), mates.value(0), rid));
    }
    wid::TextBox& mate = field(TitleFieldMate);
    mate.setText(value(TitleFieldMate));
    mate.setBackColor(MaterialFieldColor(mate.BackColor(), mate.Text()));

    // Literas. The label behind the cells takes the box's colour, so after the box's text,
    // whose change colours it; so too for the mass and the scale.
    field(TitleFieldLite).setText(value(TitleFieldLite));
    form.label(QStringLiteral("lblLiteBG"))->setBackColor(field(TitleFieldLite).BackColor());

    // Mass: typed or a reference, else the model's. A box that already holds the text is
    // coloured again all the same.
    titleSetOrRecolour(field(TitleFieldMass),
                       MassShownText(fieldMember(TitleFieldMass), rec.TrueMass));
    form.label(QStringLiteral("lblMassBG"))->setBackColor(field(TitleFieldMass).BackColor());

    // Scale: typed, else the model's.
    titleSetOrRecolour(field(TitleFieldScal),
                       ScaleShownText(fieldMember(TitleFieldScal), rec.TrueScal));
    form.label(QStringLiteral("lblScalBG"))->setBackColor(field(TitleFieldScal).BackColor());

    // Number of sheets and organisation.
    field(TitleFieldPags).setText(fieldMember(TitleFieldPags));
    field(TitleFieldFirm).setText(value(TitleFieldFirm));

    // With a title page the approval designation comes from it: the approval box off, disabled,
    // empty and hidden. After the designation, whose change handling refills the approval box.
    check("chkLU").setEnabled(!hasTit);
    if (hasTit) {
        check("chkLU").setValue(0);
        box("txtObozLU").setText(QString());
        box("txtObozLU").hide();
    }

    // Customer and accounting fields.
    for (TitleField f : {TitleFieldAlit, TitleFieldAdoc, TitleFieldIcus, TitleFieldInpo,
                         TitleFieldInpd, TitleFieldInvz, TitleFieldIndu, TitleFieldIndd})
        field(f).setText(value(f));
}

} // namespace

quint32 BlankFieldColor()
{
    return TitleFieldBlank;
}

QDate TitleToday()
{
    const auto& clock = ctx().today;
    return clock ? clock() : QDate::currentDate();
}

QString TitleDateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yy"));
}

QString FieldOrDrawingValue(const QString& text, int index)
{
    const TitleFieldBinding checked = TitleFieldByIndex(index); // throws for a bad index
    (void)checked;
    if (!rt::Trim(text).isEmpty()) return text;
    return ctx().settings->CustomProperties[size_t(index)][Settings::OneLineValue];
}

QString TitleDateDecision(int checkValue, const QString& nameText, const QString& dateText,
                          const QString& today)
{
    const bool named = !rt::Trim(nameText).isEmpty();
    if (checkValue == 1 && named) return today;
    if (checkValue == 2 && named && dateText.isEmpty()) return today;
    return dateText;
}

quint32 TitleFieldColor(const QString& boxText, const QString& loaded, bool keepWhite)
{
    if (keepWhite) return TitleFieldWhite;
    if (OneLineText(boxText) != OneLineText(loaded)) return TitleFieldChanged;
    return loaded.contains(kBlankMark) ? TitleFieldBlank : TitleFieldWhite;
}

quint32 MaterialFieldColor(quint32 current, const QString& boxText)
{
    if (current == TitleFieldChanged) return current;
    QString packed = boxText;
    packed.remove(QLatin1Char(' '));
    return packed.contains(kBlankMark) ? TitleFieldBlank : TitleFieldWhite;
}

QString MassStoredText(const QString& boxText, bool red, const QString& modelValue, bool& fromModel)
{
    const QString t = rt::Trim(boxText);
    QString result = red ? QStringLiteral(" ") + t + QStringLiteral(" ") : t;
    fromModel = result.isEmpty();
    if (fromModel) result = rt::Trim(StripKg(modelValue));
    return result;
}

QString MassShownText(const QString& stored, const QString& modelMass)
{
    QString m = stored;
    if (!rt::Like(m, QStringLiteral(" * ")) &&
        !rt::Like(rt::Trim(m), QStringLiteral("[CcСс][МмMm]*")))
        m = modelMass;
    return rt::Trim(StripKg(m));
}

QString ScaleShownText(const QString& stored, const QString& modelScale)
{
    return rt::Trim(rt::Like(stored, QStringLiteral(" * ")) ? stored : modelScale);
}

QString LiterasText(const QString& text)
{
    if (text.isEmpty()) return QStringLiteral(",,");
    const QStringList cells = text.split(QLatin1Char(','));
    switch (cells.size()) {
    case 1:
        return text + QStringLiteral(",,");
    case 2:
        return text + QStringLiteral(",");
    case 3:
        return text;
    default:
        return cells.mid(0, 3).join(QLatin1Char(','));
    }
}

QString SheetFormatOf(const QString& definitionName)
{
    const qsizetype a = definitionName.indexOf(QLatin1Char('A'));
    return a < 0 ? QString() : definitionName.mid(a, 2);
}

void FileNameSubstitutes(const QString& file, QString& oboz, QString& naim)
{
    oboz.clear();
    naim.clear();
    if (file.isEmpty()) return;
    const qsizetype sep =
        std::max(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/')));
    const QString f = file.mid(sep + 1);
    const qsizetype blank = f.indexOf(QLatin1Char(' '));
    if (blank >= 1) {
        oboz = f.left(blank);
        naim = titleCutExtension(f.mid(blank + 1));
    } else {
        oboz = titleCutExtension(f);
    }
}

QString SetTodayDate(wid::TextBox& dateBox)
{
    const QString today = TitleDateText(TitleToday());
    dateBox.setText(today);
    return today;
}

QString TitleDateField(wid::TextBox& nameBox, wid::TextBox& dateBox, wid::TriStateCheck& check,
                       const QString& dateText)
{
    const QString today = TitleDateText(TitleToday());
    const QString date = TitleDateDecision(check.Value(), nameBox.Text(), dateText, today);
    if (date == today && date != dateText) return SetTodayDate(dateBox);
    dateBox.setText(date);
    return date;
}

quint32 TitleFieldBackColor(wid::TextBox& box, const QString& loaded, bool keepWhite,
                            wid::TriStateCheck* check, wid::TextBox* dateBox, wid::Label* label)
{
    const quint32 color = TitleFieldColor(box.Text(), loaded, keepWhite);
    box.setBackColor(color);
    if (check && dateBox && (check->Value() == 1 || check->Value() == 2)) {
        if (!rt::Trim(box.Text()).isEmpty())
            SetTodayDate(*dateBox);
        else
            dateBox->setText(QString());
    }
    if (label) label->setBackColor(color);
    return color;
}

QString MassFieldText(wid::TextBox& box, const QString& modelValue)
{
    bool fromModel = false;
    const QString result =
        MassStoredText(box.Text(), box.ForeColor() == TitleTextRed, modelValue, fromModel);
    if (fromModel) box.setText(result);
    return result;
}

void AttribsToForm(frmTitle1& form, clsAttDoc& rec, QString& frameName)
{
    try {
        fillTitleForm(form, rec, frameName);
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("AttribsToForm"), e, FailureBox::Plain);
    }
}

void TitleFormToAttribs(frmTitle1& form, clsAttDoc& rec, QString& frameName, bool& specTitle)
{
    (void)frameName; // serves only the title frames of other hosts
    const auto text = [&](const QString& name) { return form.textBox(name)->Text(); };
    const auto fromBox = [&](const QString& member, const QString& boxName) {
        rec.SetByName(member, text(boxName));
    };
    const auto fromField = [&](TitleField field) {
        const TitleFieldRow& row = TitleFieldRows()[size_t(field)];
        fromBox(row.member(), row.textBox());
    };
    const auto setField = [&](TitleField field, const QString& value) {
        rec.SetByName(TitleFieldRows()[size_t(field)].member(), value);
    };

    // The file the window read; none for a part or an assembly.
    const Context& c = ctx();
    rec.aFile(c.ActiveIsPart || c.ActiveIsAssembly ? QString() : form.DocFile());

    // Change block, designation (trimmed) and sheet number.
    for (TitleField f : {TitleFieldIzme, TitleFieldIzml, TitleFieldNdoc, TitleFieldIzmd})
        fromField(f);
    setField(TitleFieldOboz, rt::Trim(titleFieldBox(form, TitleFieldOboz).Text()));
    fromField(TitleFieldPage);

    // With a title page the approval designation comes from its dialog: the switch as it
    // stands now decides, not the record's flag, which is taken from it only below.
    const bool titlePage = form.check(QStringLiteral("chkTitPage"))->Value() == 1;
    if (!titlePage)
        rec.SetByName(QStringLiteral("ObozLU"), rt::Trim(text(QStringLiteral("txtObozLU"))));

    // The number of changed areas, project, first use, and the signature rows: labels, names,
    // dates, with the extra rows.
    fromBox(QStringLiteral("aIzmk"), QStringLiteral("txtIzmk"));
    fromField(TitleFieldProj);
    fromField(TitleFieldPerv);
    const auto fromLabel = [&](int n) {
        rec.SetByName(QStringLiteral("aJob%1").arg(n),
                      form.label(QStringLiteral("lblJob%1").arg(n))->Caption());
    };
    for (int n : {1, 2, 3})
        fromLabel(n);
    fromField(TitleFieldAddb);
    for (int n : {5, 6})
        fromLabel(n);
    for (int n = 7; n <= 9; ++n)
        fromBox(QStringLiteral("aJob%1").arg(n), QStringLiteral("txtJob%1").arg(n));
    for (TitleField f : {TitleFieldDesi, TitleFieldChec, TitleFieldTcon, TitleFieldAddf,
                         TitleFieldNcon, TitleFieldAppr})
        fromField(f);
    for (int n = 7; n <= 9; ++n)
        fromBox(QStringLiteral("aFam%1").arg(n), QStringLiteral("txtFam%1").arg(n));
    for (TitleField f : {TitleFieldDesd, TitleFieldChed, TitleFieldTcod, TitleFieldAddd,
                         TitleFieldNcod, TitleFieldAppd})
        fromField(f);
    for (int n = 7; n <= 9; ++n)
        fromBox(QStringLiteral("aDat%1").arg(n), QStringLiteral("txtDat%1").arg(n));

    // The name on the lines the box shows; the specification's on one line, hyphens
    // tightened.
    wid::TextBox& naimBox = titleFieldBox(form, TitleFieldNaim);
    QString naim = specTitle ? naimBox.Text() : titleTextOnShownLines(naimBox);
    if (specTitle) NormalizeHyphens(naim);
    setField(TitleFieldNaim, naim);

    // Document kind and material.
    fromField(TitleFieldTdoc);
    fromField(TitleFieldMate);

    // Three litera cells: the box is brought to them first, and the record takes the box.
    wid::TextBox& lite = titleFieldBox(form, TitleFieldLite);
    lite.setText(LiterasText(lite.Text()));
    setField(TitleFieldLite, lite.Text());

    // Mass and scale: a value other than the model's (shown red) is stored between blanks; an
    // empty box takes the model's value.
    setField(TitleFieldMass, MassFieldText(titleFieldBox(form, TitleFieldMass), rec.TrueMass));
    setField(TitleFieldScal, MassFieldText(titleFieldBox(form, TitleFieldScal), rec.TrueScal));

    // Number of sheets; the organisation, as the name, on the lines its box shows; the title
    // page's flag from its switch.
    fromField(TitleFieldPags);
    setField(TitleFieldFirm, titleTextOnShownLines(titleFieldBox(form, TitleFieldFirm)));
    rec.TitYes(titlePage ? QStringLiteral("Да") : QString());

    // The sheet format from the definition name the status bar shows.
    rec.aForm(SheetFormatOf(form.statusBar()->panel(2)->text()));

    // The margin stamps, the reference number and the customer and accounting fields.
    for (TitleField f :
         {TitleFieldInpo, TitleFieldInpd, TitleFieldInvz, TitleFieldIndu, TitleFieldIndd,
          TitleFieldSpra, TitleFieldAlit, TitleFieldAdoc, TitleFieldIcus})
        fromField(f);

    // The model's material is the chosen library entry's own name; the specification's title
    // block leaves the model's material as it is.
    if (!specTitle) {
        rec.aPartMate(QString());
        rec.aPartDens(QString());
        wid::ImageCombo* mates = titleMaterialsCombo(form);
        const int chosen = mates->selectedIndex();
        const QString name = chosen > 0 ? mates->entryKey(chosen) : QString();
        if (!name.isEmpty()) {
            rec.aPartMate(name);
            rec.aPartDens(titleVelto().DensityByMaterial(name));
        }
    }
}

void MarkModifiedTitleFields(frmTitle1& form, const clsAttDoc& rec, const QString& frameName)
{
    (void)frameName; // serves only the title frames of other hosts
    const auto mark = [&](const QString& boxName, const QString& member,
                          const char* label = nullptr) {
        wid::TextBox& box = *form.textBox(boxName);
        quint32 color = rec.FlagByName(member + QStringLiteral("Modified")) ? TitleFieldChanged
                                                                            : TitleFieldWhite;
        if (boxName == TitleFieldRows()[TitleFieldMate].textBox())
            color = MaterialFieldColor(color, box.Text());
        box.setBackColor(color);
        if (label) form.label(QString::fromLatin1(label))->setBackColor(color);
    };
    const auto field = [&](TitleField f, const char* label = nullptr) {
        const TitleFieldRow& row = TitleFieldRows()[size_t(f)];
        mark(row.textBox(), row.member(), label);
    };
    const auto numbered = [&](const char* box, const char* member) {
        for (int n = 7; n <= 9; ++n)
            mark(QString::fromLatin1(box) + QString::number(n),
                 QString::fromLatin1(member) + QString::number(n));
    };
    for (TitleField f : {TitleFieldIzme, TitleFieldIzml, TitleFieldNdoc, TitleFieldIzmd})
        field(f);
    field(TitleFieldOboz, "lblOboz");
    field(TitleFieldPage);
    mark(QStringLiteral("txtObozLU"), QStringLiteral("ObozLU"));
    field(TitleFieldProj);
    field(TitleFieldPerv);
    mark(QStringLiteral("txtIzmk"), QStringLiteral("aIzmk"));
    field(TitleFieldAddb);
    numbered("txtJob", "aJob");
    for (TitleField f : {TitleFieldDesi, TitleFieldChec, TitleFieldTcon, TitleFieldAddf,
                         TitleFieldNcon, TitleFieldAppr})
        field(f);
    numbered("txtFam", "aFam");
    for (TitleField f : {TitleFieldDesd, TitleFieldChed, TitleFieldTcod, TitleFieldAddd,
                         TitleFieldNcod, TitleFieldAppd})
        field(f);
    numbered("txtDat", "aDat");
    field(TitleFieldNaim);
    field(TitleFieldTdoc);
    field(TitleFieldMate);
    field(TitleFieldLite, "lblLiteBG");
    field(TitleFieldMass, "lblMassBG");
    field(TitleFieldScal, "lblScalBG");
    field(TitleFieldPage);
    field(TitleFieldFirm);
    for (TitleField f :
         {TitleFieldInpo, TitleFieldInpd, TitleFieldInvz, TitleFieldIndu, TitleFieldIndd,
          TitleFieldSpra, TitleFieldAlit, TitleFieldAdoc, TitleFieldIcus})
        field(f);
}

} // namespace velto
