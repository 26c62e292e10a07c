// The menu tree, the toolbar and the commands that live in their handlers: load, exit,
// refresh, the component view, automatic sorting, stay-on-top, the sections dialog, the
// external programs, help and the switches to the other working windows.

#include "ui/specification/frmSpec.h"

#include "core/Context.h"
#include "core/FileHelpers.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "platform/system/Shell.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MenuBarLook.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/Toolbar.h"
#include "ui/specification/SpecWindowRules.h"
#include "ui/specification/frmLoad.h"
#include "ui/specification/frmSect.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace sp = velto::specification;
using velto::ctx;

namespace {

// Selects an option button as setting its value does: a button that was not selected raises
// its click handler, one that was selected already does nothing.
void selectOption(QRadioButton* option, const std::function<void()>& handler)
{
    if (!option || option->isChecked()) return;
    option->setChecked(true);
    handler();
}

} // namespace

void frmSpec::buildMenus()
{
    QMenuBar* bar = menuBar();
    // The bar at rest is drawn again on each showing of the window: from its kept picture.
    wid::KeepMenuBarLook(bar);
    auto menu = [this](QMenu* parent, const char* name, const QString& caption) {
        QMenu* m = parent ? parent->addMenu(caption) : new QMenu(caption, this);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto top = [&](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    // Checkable entries keep their mark as the handler sets it: the click itself does not
    // toggle it.
    auto item = [this](QMenu* m, const char* name, const QString& caption, const QKeySequence& keys,
                       std::function<void()> handler, bool checkable = false) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setCheckable(checkable);
        if (handler)
            connect(a, &QAction::triggered, this, [a, checkable, handler] {
                if (checkable) a->setChecked(!a->isChecked());
                handler();
            });
        return a;
    };
    auto separator = [](QMenu* m) { m->addSeparator(); };
    const auto key = [](QKeyCombination k) { return QKeySequence(k); };

    mnuFile = top("mnuFile", QStringLiteral("&Файл"));
    mnuFileLoad = item(mnuFile, "mnuFileLoad", QStringLiteral("&Загрузить..."),
                       key(Qt::CTRL | Qt::Key_L), [this] { mnuFileLoad_Click(); });
    mnuFileExec = item(mnuFile, "mnuFileExec", QStringLiteral("&Выполнить..."),
                       key(Qt::CTRL | Qt::Key_E), [this] { mnuFileExec_Click(); });
    separator(mnuFile);
    mnuFileExit = item(mnuFile, "mnuFileExit", QStringLiteral("В&ыход"), QKeySequence(),
                       [this] { mnuFileExit_Click(); });

    mnuView = top("mnuView", QStringLiteral("&Вид"));
    mnuViewEdit = menu(mnuView, "mnuViewEdit", QStringLiteral("&Редактировать"));
    mnuViewEditData = item(
        mnuViewEdit, "mnuViewEditData", QStringLiteral("&База данных"), QKeySequence(),
        [this] { mnuViewEditData_Click(); }, true);
    mnuViewOccu = menu(mnuView, "mnuViewOccu", QStringLiteral("&Составные части"));
    mnuViewOccuCond = item(
        mnuViewOccu, "mnuViewOccuCond", QStringLiteral("&Сжато"), key(Qt::Key_F2),
        [this] { mnuViewOccuCond_Click(); }, true);
    mnuViewOccuDeta = item(
        mnuViewOccu, "mnuViewOccuDeta", QStringLiteral("&Подробно"), key(Qt::Key_F3),
        [this] { mnuViewOccuDeta_Click(); }, true);
    separator(mnuView);
    mnuViewWtop = item(
        mnuView, "mnuViewWtop", QStringLiteral("&Поверх всех окон"), key(Qt::CTRL | Qt::Key_W),
        [this] { mnuViewWtop_Click(); }, true);
    separator(mnuView);
    mnuViewRefresh = item(mnuView, "mnuViewRefresh", QStringLiteral("&Обновить"), key(Qt::Key_F5),
                          [this] { mnuViewRefresh_Click(); });

    mnuAsse = top("mnuAsse", QStringLiteral("Специфицируемая с&борка"));
    mnuAsseAutoSort = item(
        mnuAsse, "mnuAsseAutoSort", QStringLiteral("&Автосортировка"), key(Qt::CTRL | Qt::Key_S),
        [this] { mnuAsseAutoSort_Click(); }, true);
    mnuAsseItemsLock = item(
        mnuAsse, "mnuAsseItemsLock", QStringLiteral("&Не изменять номера позиций"), QKeySequence(),
        [this] { mnuAsseItemsLock_Click(); }, true);
    mnuAsseItemsLock->setEnabled(false); // the toolbar button "itemslock" reaches the command
    separator(mnuAsse);
    mnuAsseAddVirt =
        item(mnuAsse, "mnuAsseAddVirt", QStringLiteral("&Добавить виртуальный компонент"),
             QKeySequence(), [this] { mnuAsseAddVirt_Click(); });

    mnuOccu = top("mnuOccu", QStringLiteral("&Компонент сборки"));
    mnuOccuUp = item(mnuOccu, "mnuOccuUp", QStringLiteral("В&верх"), QKeySequence(),
                     [this] { mnuOccuUp_Click(); });
    mnuOccuDown = item(mnuOccu, "mnuOccuDown", QStringLiteral("В&низ"), QKeySequence(),
                       [this] { mnuOccuDown_Click(); });
    separator(mnuOccu);
    mnuOccuSbor = item(mnuOccu, "mnuOccuSbor", QStringLiteral("&Сборочные единицы"), QKeySequence(),
                       [this] { mnuOccuSbor_Click(); });
    mnuOccuDeta = item(mnuOccu, "mnuOccuDeta", QStringLiteral("&Детали"), QKeySequence(),
                       [this] { mnuOccuDeta_Click(); });
    mnuOccuStan = item(mnuOccu, "mnuOccuStan", QStringLiteral("С&тандартные изделия"),
                       QKeySequence(), [this] { mnuOccuStan_Click(); });
    mnuOccuPrch = item(mnuOccu, "mnuOccuPrch", QStringLiteral("&Прочие изделия"), QKeySequence(),
                       [this] { mnuOccuPrch_Click(); });
    mnuOccuMate = menu(mnuOccu, "mnuOccuMate", QStringLiteral("&Материалы"));
    const QStringList groups = {
        QStringLiteral("&Металлы черные"),
        QStringLiteral("М&еталлы магнитоэлектрические и ферромагнитные"),
        QStringLiteral("Ме&таллы цветные, благородные и редкие"),
        QStringLiteral("&Кабели, провода и шнуры"),
        QStringLiteral("&Пластмассы и пресс-материалы"),
        QStringLiteral("&Бумажные и текстильные материалы"),
        QStringLiteral("&Лесоматериалы"),
        QStringLiteral("&Резиновые и кожевенные материалы"),
        QStringLiteral("&Минеральные, керамические и стеклянные материалы"),
        QStringLiteral("Л&аки, краски, нефтепродукты и химикаты"),
        QStringLiteral("Пр&очие материалы"),
    };
    for (int i = 0; i < groups.size(); ++i)
        mnuOccuMate->addAction(groups.at(i))
            ->setObjectName(QStringLiteral("mnuOccuMateGroup(%1)").arg(i));
    connect(mnuOccuMate->menuAction(), &QAction::triggered, this, [this] { mnuOccuMate_Click(); });
    mnuOccuOthe = item(mnuOccu, "mnuOccuOthe", QStringLiteral("&Другие"), QKeySequence(),
                       [this] { mnuOccuOthe_Click(); });
    separator(mnuOccu);
    mnuPoziNew = item(mnuOccu, "mnuPoziNew", QStringLiteral("&Нов&ый номер позиции"),
                      QKeySequence(), nullptr);
    mnuPoziNew->setEnabled(false);
    mnuPoziAsPrev = item(
        mnuOccu, "mnuPoziAsPrev", QStringLiteral("Н&омер позиции как у предшествующей записи"),
        QKeySequence(), [this] { mnuPoziAsPrev_Click(); }, true);
    separator(mnuOccu);
    mnuSubstitute =
        menu(mnuOccu, "mnuSubstitute", QStringLiteral("П&роизводственно-технологический вариант"));
    mnuSubstituteAdd = item(mnuSubstitute, "mnuSubstituteAdd", QStringLiteral("&Добавить"),
                            key(Qt::SHIFT | Qt::Key_Insert), [this] { mnuSubstituteAdd_Click(); });
    mnuSubstituteDel = item(mnuSubstitute, "mnuSubstituteDel", QStringLiteral("&Удалить"),
                            key(Qt::SHIFT | Qt::Key_Delete), [this] { mnuSubstituteDel_Click(); });
    separator(mnuOccu);
    mnuOccuApplyOne =
        item(mnuOccu, "mnuOccuApplyOne", QStringLiteral("Применить к текущей &записи"),
             key(Qt::Key_F6), [this] { mnuOccuApplyOne_Click(); });
    mnuOccuApplyCur =
        item(mnuOccu, "mnuOccuApplyCur", QStringLiteral("Применить к текущей с&борке"),
             key(Qt::Key_F7), [this] { mnuOccuApplyCur_Click(); });
    mnuOccuApplyIsp =
        item(mnuOccu, "mnuOccuApplyIsp", QStringLiteral("Применить ко всем испо&лнениям"),
             key(Qt::Key_F8), [this] { mnuOccuApplyIsp_Click(); });
    separator(mnuOccu);
    mnuOccuAttrToNaim =
        item(mnuOccu, "mnuOccuAttrToNaim", QStringLiteral("&Атрибуты — в Наименование"),
             QKeySequence(), [this] { mnuOccuAttrToNaim_Click(); });
    mnuOccuFileToNaim =
        item(mnuOccu, "mnuOccuFileToNaim", QStringLiteral("Имя &файла — в Наименование"),
             QKeySequence(), [this] { mnuOccuFileToNaim_Click(); });
    separator(mnuOccu);
    mnuOccuPartOfBoughtArticle = item(
        mnuOccu, "mnuOccuPartOfBoughtArticle", QStringLiteral("Составная част&ь покупного изделия"),
        QKeySequence(), [this] { mnuOccuPartOfBoughtArticle_Click(); }, true);
    mnuOccuSepa6 = mnuOccu->addSeparator();
    mnuOccuSepa6->setObjectName(QStringLiteral("mnuOccuSepa6"));
    mnuOccuZagotDlya = item(
        mnuOccu, "mnuOccuZagotDlya", QStringLiteral("За&готовка для..."), QKeySequence(),
        [this] { mnuOccuZagotDlya_Click(); }, true);
    mnuOccuChangeKoli =
        item(mnuOccu, "mnuOccuChangeKoli", QStringLiteral("&Изменить количество..."),
             QKeySequence(), [this] { mnuOccuChangeKoli_Click(); });

    mnuDocu = top("mnuDocu", QStringLiteral("&Спецификация"));
    mnuSect = menu(mnuDocu, "mnuSect", QStringLiteral("&Разделы"));
    mnuSectDoku = item(mnuSect, "mnuSectDoku", QStringLiteral("&Документация"),
                       key(Qt::CTRL | Qt::Key_D), [this] { mnuSectDoku_Click(); });
    mnuSectKomt = item(mnuSect, "mnuSectKomt", QStringLiteral("&Комплекты"),
                       key(Qt::CTRL | Qt::Key_K), [this] { mnuSectKomt_Click(); });
    mnuSectNote = item(mnuSect, "mnuSectNote", QStringLiteral("П&римечание"),
                       key(Qt::CTRL | Qt::Key_N), [this] { mnuSectNote_Click(); });
    separator(mnuDocu);
    mnuTitle = item(mnuDocu, "mnuTitle", QStringLiteral("&Осн. надпись"), key(Qt::CTRL | Qt::Key_B),
                    [this] { mnuTitle_Click(); });
    mnuReg = item(mnuDocu, "mnuReg", QStringLiteral("Ре&гистратор"), QKeySequence(),
                  [this] { mnuReg_Click(); });
    mnuEco =
        item(mnuDocu, "mnuEco", QStringLiteral("&ИИ"), QKeySequence(), [this] { mnuEco_Click(); });

    mnuSett = top("mnuSett", QStringLiteral("Н&астройка"));
    mnuSettOpt = item(mnuSett, "mnuSettOpt", QStringLiteral("&Параметры..."),
                      key(Qt::CTRL | Qt::Key_O), [this] { mnuSettOpt_Click(); });

    mnuHelp = top("mnuHelp", QStringLiteral("&?"));
    mnuHelpManual = item(mnuHelp, "mnuHelpManual", QStringLiteral("&Руководство пользователя"),
                         key(Qt::Key_F1), [this] { mnuHelpManual_Click(); });
    separator(mnuHelp);
    mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", QStringLiteral("О &программе..."),
                        key(Qt::CTRL | Qt::Key_A), [this] { mnuHelpAbout_Click(); });

    mnuMcad = top("mnuMcad", QString());
    mnuFrame = item(mnuMcad, "mnuFrame", QStringLiteral("&Рамка") + QString(12, QLatin1Char(' ')),
                    key(Qt::CTRL | Qt::Key_R), [this] { mnuFrame_Click(); });
    mnuTitle1 = item(mnuMcad, "mnuTitle1", QStringLiteral("&ОН"), key(Qt::CTRL | Qt::Key_M),
                     [this] { mnuTitle1_Click(); });
    mnuTT = item(mnuMcad, "mnuTT", QStringLiteral("&ТТ"), key(Qt::CTRL | Qt::Key_T),
                 [this] { mnuTT_Click(); });
    mnuSyms = item(mnuMcad, "mnuSyms", QStringLiteral("С&имволы"), key(Qt::CTRL | Qt::Key_Y),
                   [this] { mnuSyms_Click(); });
    mnuFind = item(mnuMcad, "mnuFind", QStringLiteral("&Поиск"), key(Qt::CTRL | Qt::Key_F),
                   [this] { mnuFind_Click(); });
    mnuRen = item(mnuMcad, "mnuRen", QStringLiteral("&Надписи"), QKeySequence(), nullptr);
    mnuMisc = item(mnuMcad, "mnuMisc", QStringLiteral("Р&азное"), QKeySequence(), nullptr);
    mnuRen->setVisible(false);
    mnuMisc->setVisible(false);

    // The database menu is popped up by the list, never shown in the menu bar.
    mnuData = menu(nullptr, "mnuData", QStringLiteral("mnuData"));
    mnuDataDocumAdd =
        item(mnuData, "mnuDataDocumAdd", QStringLiteral("&Добавить обозначение документа в БД"),
             QKeySequence(), [this] { mnuDataDocumAdd_Click(); });
    mnuDataDocumChange =
        item(mnuData, "mnuDataDocumChange", QStringLiteral("&Изменить обозначение документа в БД"),
             QKeySequence(), [this] { mnuDataDocumChange_Click(); });
    separator(mnuData);
    mnuDataDel = item(mnuData, "mnuDataDel", QStringLiteral("&Удалить запись из БД"),
                      QKeySequence(), [this] { mnuDataDel_Click(); });
}

void frmSpec::buildToolbar()
{
    for (const sp::ToolbarButtonSpec& b : sp::ToolbarButtons()) {
        std::vector<wid::ToolbarMenuEntry> entries;
        if (b.key == QLatin1String("sect"))
            entries = {{QStringLiteral("&Документация   Ctrl+D"), QStringLiteral("doku")},
                       {QStringLiteral("&Комплекты         Ctrl+K"), QStringLiteral("komt")},
                       {QStringLiteral("П&римечание        Ctrl+N"), QStringLiteral("note")}};
        if (b.key == QLatin1String("dataedit"))
            entries = {{QStringLiteral("Выпадающие списки"), QStringLiteral("lists")}};
        tbOccu->addButton(b.key, b.toolTip, entries);
    }
    connect(tbOccu, &wid::Toolbar::buttonClick, this, &frmSpec::tbOccu_ButtonClick);
    connect(tbOccu, &wid::Toolbar::buttonMenuClick, this, &frmSpec::tbOccu_ButtonMenuClick);
}

// ---- File -----------------------------------------------------------------------------------

void frmSpec::mnuFileLoad_Click()
{
    // The edits a load would drop are asked for first; Cancel keeps the window as it is.
    if (!ConfirmEditsDropped(true)) return;
    if (mnuViewEditData->isChecked()) mnuViewEditData_Click();
    hide();
    QCoreApplication::processEvents();
    auto* dialog = qobject_cast<frmLoad*>(loadDialog());
    if (!dialog) {
        dialog = new frmLoad;
        dialog->Load();
    }
    dialog->show();
}

void frmSpec::mnuFileExit_Click()
{
    Unload();
}

// ---- View -----------------------------------------------------------------------------------

void frmSpec::mnuViewRefresh_Click()
{
    if (mbEditData || lvOccu->itemCount() < 1) return;
    if (!ConfirmEditsDropped(true)) return;
    LoadData(false);
}

void frmSpec::mnuViewOccuCond_Click()
{
    if (mnuViewOccuCond->isChecked()) return;
    mnuViewOccuCond->setChecked(true);
    mbViewOccuDeta = false;
    mnuViewOccuDeta->setChecked(false);
    selectOption(optViewOccu[0], [this] { optViewOccu_Click(0); });
    cmdApply[0]->setEnabled(false);
    FillingOccu(QString(), 0);
}

void frmSpec::mnuViewOccuDeta_Click()
{
    if (mnuViewOccuDeta->isChecked()) return;
    mnuViewOccuDeta->setChecked(true);
    mbViewOccuDeta = true;
    mnuViewOccuCond->setChecked(false);
    selectOption(optViewOccu[1], [this] { optViewOccu_Click(1); });
    cmdApply[0]->setEnabled(true);
    FillingOccu(QString(), 0);
}

void frmSpec::mnuViewWtop_Click()
{
    mnuViewWtop->setChecked(!mnuViewWtop->isChecked());
    const bool on = mnuViewWtop->isChecked();
    tbOccu->setValue(QStringLiteral("wtop"), on ? 1 : 0);
    velto::SetFormTopMost(this, on);
}

// ---- Assembly and component -------------------------------------------------------------------

void frmSpec::mnuAsseAutoSort_Click()
{
    mnuAsseAutoSort->setChecked(!mnuAsseAutoSort->isChecked());
    ctx().settings->Autosorting = mnuAsseAutoSort->isChecked();
    bool button = false;
    AutoSortChange(button);
}

void frmSpec::mnuOccuUp_Click()
{
    cmdMove_Click(0);
}

void frmSpec::mnuOccuDown_Click()
{
    cmdMove_Click(1);
}

void frmSpec::mnuOccuSbor_Click()
{
    selectOption(optSbor, [this] { optSbor_Click(); });
}

void frmSpec::mnuOccuDeta_Click()
{
    selectOption(optDeta, [this] { optDeta_Click(); });
}

void frmSpec::mnuOccuStan_Click()
{
    selectOption(optStan, [this] { optStan_Click(); });
    optStan_Click();
}

void frmSpec::mnuOccuPrch_Click()
{
    selectOption(optPrch, [this] { optPrch_Click(); });
}

void frmSpec::mnuOccuMate_Click() {}

void frmSpec::mnuOccuOthe_Click()
{
    if (mbEditData) return;
    selectOption(optOthe, [this] { optOthe_Click(); });
}

// ---- Specification ------------------------------------------------------------------------------

void frmSpec::openSections(const QString& section)
{
    if (mbEditData || lvOccu->itemCount() == 0) return;
    withoutOnTop([this, section] {
        ctx().SectionToOpen = section;
        auto* dialog = qobject_cast<frmSect*>(velto::LoadedForm(QStringLiteral("frmSect")));
        if (!dialog) {
            dialog = new frmSect;
            dialog->Load();
        }
        dialog->raise();
        dialog->show();
    });
}

void frmSpec::mnuSectDoku_Click()
{
    openSections(QStringLiteral("Документация"));
}

void frmSpec::mnuSectKomt_Click()
{
    openSections(QStringLiteral("Комплекты"));
}

void frmSpec::mnuSectNote_Click()
{
    openSections(QStringLiteral("Примечание"));
}

void frmSpec::cmdDoku_Click()
{
    mnuSectDoku_Click();
}

void frmSpec::cmdKomt_Click()
{
    mnuSectKomt_Click();
}

void frmSpec::cmdNote_Click()
{
    mnuSectNote_Click();
}

// The program is started by its path, detached, without a shell in between. A file that is
// there but cannot be started is reported as a missing one.
void frmSpec::startProgram(const QString& fileName, const QString& missingText)
{
    const QString path = velto::PathCombine(ctx().ProgramFolder, fileName);
    if (velto::FileExists(path) && ctx().shell->startProgram(path)) return;
    velto::MsgBox(missingText, wid::mb::Information, velto::ProgramTitle());
}

void frmSpec::mnuReg_Click()
{
    startProgram(QStringLiteral("Registrar.exe"), QStringLiteral("Регистратор недоступен"));
}

void frmSpec::mnuEco_Click()
{
    startProgram(QStringLiteral("eco.exe"), QStringLiteral("Генератор извещений недоступен"));
}

// ---- Help ---------------------------------------------------------------------------------------

void frmSpec::mnuHelpManual_Click()
{
    velto::OpenUserManual();
}

void frmSpec::mnuHelpAbout_Click()
{
    withoutOnTop([this] { velto::ShowAboutOver(this); });
}

// ---- Switching to the other working windows
// -------------------------------------------------------

void frmSpec::switchTo(const QString& form)
{
    if (!ConfirmClose()) return;
    velto::SwitchForm(form, this);
}

void frmSpec::mnuFrame_Click()
{
    switchTo(QStringLiteral("frmFrame"));
}

void frmSpec::mnuTitle1_Click()
{
    switchTo(QStringLiteral("frmTitle1"));
}

void frmSpec::mnuTT_Click()
{
    switchTo(QStringLiteral("frmTT"));
}

void frmSpec::mnuSyms_Click()
{
    if (!ctx().AIAttached) return;
    switchTo(QStringLiteral("frmSS"));
}

void frmSpec::mnuFind_Click()
{
    switchTo(QStringLiteral("frmFind"));
}

// ---- Toolbar ------------------------------------------------------------------------------------

namespace {

void runToolbarCommand(frmSpec& w, sp::ToolbarCommand command)
{
    switch (command) {
    case sp::ToolbarCommand::Execute:
        w.mnuFileExec_Click();
        break;
    case sp::ToolbarCommand::Load:
        w.mnuFileLoad_Click();
        break;
    case sp::ToolbarCommand::Refresh:
        w.mnuViewRefresh_Click();
        break;
    case sp::ToolbarCommand::SectDoku:
        w.mnuSectDoku_Click();
        break;
    case sp::ToolbarCommand::SectKomt:
        w.mnuSectKomt_Click();
        break;
    case sp::ToolbarCommand::SectNote:
        w.mnuSectNote_Click();
        break;
    case sp::ToolbarCommand::Title:
        w.mnuTitle_Click();
        break;
    case sp::ToolbarCommand::DataEdit:
        w.mnuViewEditData_Click();
        break;
    case sp::ToolbarCommand::OnTop:
        w.mnuViewWtop_Click();
        break;
    case sp::ToolbarCommand::AutoSort: {
        bool button = true;
        w.AutoSortChange(button);
        break;
    }
    case sp::ToolbarCommand::ItemsLock:
        w.mnuAsseItemsLock_Click();
        break;
    case sp::ToolbarCommand::Settings:
        w.mnuSettOpt_Click();
        break;
    case sp::ToolbarCommand::About:
        w.mnuHelpAbout_Click();
        break;
    case sp::ToolbarCommand::None:
        break;
    }
}

} // namespace

void frmSpec::tbOccu_ButtonClick(const QString& key)
{
    runToolbarCommand(*this, sp::ToolbarButtonCommand(key));
}

void frmSpec::tbOccu_ButtonMenuClick(const QString& key)
{
    runToolbarCommand(*this, sp::ToolbarMenuCommand(key));
}

void frmSpec::cmdStop_Click()
{
    ctx().StopFlag = true;
}
