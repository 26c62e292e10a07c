#pragma once

// The fields of the ESKD main inscription and its margin stamps by their number, 0 to 37: the
// one key that the title-block editor, the settings (the custom-property table has one row a
// field, its keys end in the number) and the model-property transfer share, and each field's
// caption. Each field's code, record member and text box stand in the editor's field table
// (ui/title/TitleFields.h), whose rows follow this order.

#include <array>

namespace velto {

enum TitleField : int {
    // The margin stamps.
    TitleFieldProj = 0, // project index
    TitleFieldPerv = 1, // first use
    TitleFieldSpra = 2, // reference number
    TitleFieldInpo = 3, // inventory number of the original
    TitleFieldInpd = 4, // its signature and date
    TitleFieldInvz = 5, // inventory number replaced
    TitleFieldIndu = 6, // inventory number of the duplicate
    TitleFieldIndd = 7, // its signature and date
    // The change block.
    TitleFieldIzme = 8,  // change number
    TitleFieldIzml = 9,  // sheet
    TitleFieldNdoc = 10, // document number
    TitleFieldIzmd = 11, // date
    // The signature rows.
    TitleFieldDesi = 12, // developer
    TitleFieldChec = 13, // checker
    TitleFieldTcon = 14, // technical control
    TitleFieldAddb = 15, // the added row's label
    TitleFieldAddf = 16, // the added row's surname
    TitleFieldNcon = 17, // standards control
    TitleFieldAppr = 18, // approver
    // Their dates, in the same order; the added row has one date for its label and surname.
    TitleFieldDesd = 19,
    TitleFieldChed = 20,
    TitleFieldTcod = 21,
    TitleFieldAddd = 22,
    TitleFieldNcod = 23,
    TitleFieldAppd = 24,
    // The main fields.
    TitleFieldOboz = 25, // designation
    TitleFieldNaim = 26, // name
    TitleFieldTdoc = 27, // document kind
    TitleFieldMate = 28, // material
    TitleFieldLite = 29, // literas
    TitleFieldMass = 30, // mass
    TitleFieldScal = 31, // scale
    TitleFieldPage = 32, // sheet number
    TitleFieldPags = 33, // number of sheets
    TitleFieldFirm = 34, // organisation
    TitleFieldIcus = 35, // customer index
    TitleFieldAlit = 36, // decision approving the documentation of the litera
    TitleFieldAdoc = 37, // decision approving the documentation

    TitleFieldCount = 38,
};

// Each field's caption, by its number: the settings dialog's custom-property table shows it and
// the title-block editor names an over-long field by it.
inline constexpr std::array<const char*, TitleFieldCount> kTitleFieldCaptions{{
    "Индекс (код, шифр) проекта",
    "Перв. примен.",
    "Справ. №",
    "Инв. № подл.",
    "Подп. и дата",
    "Взам. инв. №",
    "Инв. № дубл.",
    "Подп. и дата",
    "Изм.",
    "Лист",
    "№ докум.",
    "Дата Изм.",
    "Разраб.",
    "Пров.",
    "Т. контр.",
    "Доб. поле",
    "Доб. фамилия",
    "Н. контр.",
    "Утв.",
    "Дата Разраб.",
    "Дата Пров.",
    "Дата Т. контр.",
    "Дата Доб. поле",
    "Дата Н. котр.",
    "Дата Утв.",
    "Обозначение",
    "Наименование",
    "Вид документа",
    "Материал",
    "Лит.",
    "Масса",
    "Масштаб",
    "Лист",
    "Листов",
    "Организация-разработчик",
    "Индекс заказчика",
    "Номер решения и год утверждения документации соответствующей литеры",
    "Номер решения и год утверждения документации",
}};

} // namespace velto
