// The spreadsheet document object clsGorvix: its construction, its helper object and the title of
// the list sheet.

#include "sheets/clsGorvix.h"

clsGorvix::clsGorvix(const velto::Settings& settings) : clsGorvix()
{
    mSettings = &settings;
}

clsGorvix::clsGorvix()
{
    // the titles in the order FindSPIS writes them, column A first
    static const int kSlotOfColumn[kSpisSlots] = {
        0,  1,  2,  3,  5,  4,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 6,  7,  8,  9,  21,
        22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
        44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int c = 0; c < kSpisSlots; ++c)
        TitlesSpis[static_cast<size_t>(c)] = SpisTitle(kSlotOfColumn[c]);
}

void clsGorvix::Func(std::shared_ptr<clsFunc> newFunc)
{
    mFunc = std::move(newFunc);
}

const QString& clsGorvix::SpisTitle(int slot)
{
    static const std::array<QString, kSpisSlots> titles = [] {
        std::array<QString, kSpisSlots> t;
        const char* fixed[] = {"Файл",           "Лист",         "Обозначение", "Наименование",
                               "ПервПримен",     "Проект",       "Изм",         "ЛистИ",
                               "№ докум.",       "ДатаИ",        "Разраб",      "Пров",
                               "ДобПоле",        "ДобФам",       "Нконтр",      "Утв",
                               "ДатаР",          "ДатаП",        "ДатаД",       "ДатаН",
                               "ДатаУ",          "Лит",          "Фирма",       "СправНом",
                               "УтвЛит",         "УтвДок",       "ИндЗак",      "ИнвНомПодл",
                               "ДатаИнвНомПодл", "ВзамИнвНом",   "ИнвНомДубл",  "ДатаИнвНомДубл",
                               "ОбозначениеЛУ",  "ДатаВремя",    "ТитЛистДа",   "ТитВедомство",
                               "ТитКодОКП",      "ТитСпецОтмет", "ТитГод"};
        for (int i = 0; i <= 38; ++i)
            t[static_cast<size_t>(i)] = QString::fromUtf8(fixed[i]);
        for (int k = 0; k < 6; ++k) {
            t[static_cast<size_t>(39 + k)] = QStringLiteral("ТитГриф%1").arg(k);
            t[static_cast<size_t>(45 + k)] = QStringLiteral("ТитДолжн%1").arg(k);
            t[static_cast<size_t>(51 + k)] = QStringLiteral("ТитДолжнФам%1").arg(k);
            t[static_cast<size_t>(57 + k)] = QStringLiteral("ТитДолжнДата%1").arg(k);
        }
        t[63] = QStringLiteral("НомераЛистов");
        return t;
    }();
    return titles[static_cast<size_t>(slot)];
}
