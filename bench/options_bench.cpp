// Rebuilding the settings dialog's view of all materials: 10,000 materials of which 5,000 are
// frequent, each looked up among the frequent names, against a floor that fills a bare
// QTreeWidget with the same rows and check states; both sides' rows are compared after every
// round. Prints both times and their ratio. Goal:
// at most 3 times the floor.
//
// Then «Принять» of at least 30 changed settings over a settings file of 15 MB (a million
// sections of other programs, then the program's own), against one read of that file and one
// write of it as every save writes a file (a new file beside, renamed over it), in turn; the
// settings read back from the file after each Apply are those applied. Prints the least times
// and the median of the ratios of neighbouring runs. Goal: at most 2.
#include "BenchSupport.h"
#include "ListRows.h"
#include "WindowBench.h"
#include "core/Context.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsLoad.h"
#include "core/SettingsTable.h"
#include "platform/runtime/SaveFile.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabStrip.h"
#include "ui/settings/OptionsRules.h"
#include "ui/settings/frmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void floorFill(QTreeWidget& tree, const QStringList& all, const QStringList& frequent)
{
    tree.setUpdatesEnabled(false);
    tree.clear();
    for (int i = 0; i < all.size(); ++i) {
        auto* item = new QTreeWidgetItem(&tree, QStringList{all[i]});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setToolTip(0, all[i]);
        item->setCheckState(0, i < frequent.size() ? Qt::Checked : Qt::Unchecked);
    }
    tree.setUpdatesEnabled(true);
}

// Clicks the button on its page, as a person would.
void clickOnItsPage(frmOptions& d, QAbstractButton* box)
{
    for (QWidget* page = box; page; page = page->parentWidget()) {
        const QString name = page->objectName();
        if (name.startsWith(QLatin1String("fraOptions("))) {
            d.tsOptions->selectTab(name.mid(11, name.size() - 12).toInt() + 1);
            break;
        }
    }
    box->click();
}

// The Apply of 30 settings and more over a settings file of 15 MB; false when it went wrong or
// missed its goal.
bool applyOverALargeFile()
{
    velto::Context& c = velto::ctx();
    const QString file = c.settingsStore->file(c.ExeName);
    {
        QByteArray text;
        text.reserve(16 << 20);
        for (int i = 0; i < 1'000'000; ++i)
            text += "[Fo" + QByteArray::number(i) + "]\nk=v\n";
        text += "[Settings]\nStandards=GOST,ГОСТ\n";
        if (!rt::replaceFile(file, text).isEmpty()) return false;
    }
    velto::GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                         c.SelectedStandardPrefixes);
    c.programEnd = [](int) {}; // a dialog closed is no end of the benchmark
    auto unload = [](frmOptions* d) {
        d->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // More than 30 settings changed as a person changes them: the boxes clicked, other options
    // chosen, other entries of the lists taken.
    using Choice = std::function<void(frmOptions&)>;
    std::vector<Choice> choices;
    std::vector<velto::options::Opt> boxes;
    {
        auto* probe = new frmOptions;
        probe->Load();
        for (const velto::SettingRow& row : velto::SettingRows())
            if (row.opt && row.flag && row.take != velto::SettingTake::Own && probe->box(*row.opt))
                boxes.push_back(*row.opt);
        unload(probe);
    }
    for (const velto::options::Opt o : boxes)
        choices.push_back([o](frmOptions& d) { clickOnItsPage(d, d.box(o)); });
    for (const char* options :
         {"optObozSortBy", "optStanSortBy", "optPrchSortBy", "optFormatLBH", "optShowScaleIf",
          "optStartSpecWin", "optLangSp", "optVarSp", "optSym"})
        choices.push_back([options](frmOptions& d) {
            for (int i = 0; i < 4; ++i)
                if (auto* b = d.control<QRadioButton>(QString::fromLatin1(options), i);
                    b && !b->isChecked())
                    return clickOnItsPage(d, b);
        });
    for (const char* list : {"cboIzml", "cboProjIndexName", "cboFirstPageNumber",
                             "cboLinesExtWeight", "cboLinesIntWeight", "cboMassBCH"})
        choices.push_back([list](frmOptions& d) {
            if (auto* box = d.control<QComboBox>(QString::fromLatin1(list));
                box && box->count() > 1)
                box->setCurrentIndex((box->currentIndex() + 1) % box->count());
        });
    std::vector<double> ours, floors, ratios;
    bool right = true;
    int fewest = 0; // settings changed in an Apply
    for (int round = 0; round < 5; ++round) {
        auto* dialog = new frmOptions;
        frmOptions& d = *dialog;
        d.Load();
        for (const Choice& choose : choices)
            choose(d);
        int changed = 0;
        for (int o = 0; o < velto::kOptCount; ++o)
            changed += d.state().changed(velto::options::Opt(o));
        const auto t0 = Clock::now();
        d.cmdApply->click();
        const auto t1 = Clock::now();
        fewest = round == 0 ? changed : std::min(fewest, changed);
        right &= !d.state().ApplyEnabled();
        unload(dialog);
        // What was applied is what the file holds now.
        const sys::SettingsStore fresh(c.settingsStore->folder());
        for (const velto::options::Opt o : boxes) {
            const velto::SettingRow& row = velto::SettingRowOf(o);
            if (row.take != velto::SettingTake::Direct) continue; // read back by their own rules
            right &= fresh.read(c.ExeName, QStringLiteral("Settings"), row.key) ==
                     ((*c.settings).*row.flag ? QStringLiteral("1") : QStringLiteral("0"));
        }
        // The floor: one read of the file and one write of it.
        const auto t2 = Clock::now();
        QFile f(file);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        right &= !bytes.isEmpty() && rt::replaceFile(file, bytes).isEmpty();
        const auto t3 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        floors.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        ratios.push_back(ours.back() / floors.back());
    }
    const double ratio = bench_support::median(ratios);
    std::printf("Apply of %d settings over a settings file of %.1f MB: %8.1f ms, one read and "
                "one write of it %8.1f ms, ratio %5.2f (goal <= 2)\n",
                fewest, double(QFileInfo(file).size()) / 1e6, bench_support::least(ours),
                bench_support::least(floors), ratio);
    if (!right) std::fprintf(stderr, "the settings applied are not those the file holds\n");
    return right && fewest >= 30 && ratio <= 2;
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::WindowBench program(argc, argv);
    QStringList all, frequent;
    for (int i = 0; i < 10000; ++i)
        all << QStringLiteral("Сталь %1 ГОСТ 1050-2013").arg(i, 5, 10, QLatin1Char('0'));
    frequent = all.mid(0, 5000);

    wid::ListView list;
    list.setCheckboxes(true);
    list.addColumn({});
    QTreeWidget tree;
    std::vector<double> ours, floors;
    for (int rep = 0; rep < 5; ++rep) {
        auto t0 = Clock::now();
        frmOptions::FillMaterialView(list, all, frequent, 0);
        auto t1 = Clock::now();
        floorFill(tree, all, frequent);
        auto t2 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        floors.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        // Both sides made the same rows (texts, checks, tool tips), in every round.
        auto rows = bench_support::rowsOf(list);
        for (auto& r : rows)
            r.iconKey.clear(), r.tag.clear();
        if (rows != bench_support::rowsOf(tree)) {
            std::fprintf(stderr, "the view's rows differ from the floor's\n");
            return 2;
        }
    }
    const double o = bench_support::median(ours), f = bench_support::median(floors);
    std::printf("10,000 materials, 5,000 frequent: view %8.2f ms, floor %8.2f ms, ratio %5.2f "
                "(goal <= 3)\n",
                o, f, o / f);
    const bool viewMet = list.itemCount() == 10000 && o / f <= 3;
    const bool applyMet = applyOverALargeFile();
    return viewMet && applyMet ? 0 : 1;
}
