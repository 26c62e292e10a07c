#pragma once

// The reading as the tests call it: parts with a mass and a density, and the reading of the
// executions as the window starts it.

#include "AssemblyFixture.h"

#include "cad/clsOccu.h"
#include "core/clsFunc.h"
#include "platform/widgets/StatusPanel.h"

#include <QTimer>
#include <array>

inline const std::array<QString, 5> kNames = {QStringLiteral("L,PL,G_L"), QStringLiteral("Width"),
                                              QStringLiteral("Height"), QStringLiteral("Area"),
                                              QStringLiteral("Volume")};

using DocPtr = std::shared_ptr<cadm::Document>;
using OccPtr = std::shared_ptr<cadm::Occurrence>;

// A part of 0,25 kg in 31,85 cm³ with a part number and a description.
inline DocPtr partNamed(const QString& partNumber, const QString& description = QString())
{
    auto d = CadWorld::part(31.85, QStringLiteral("Сталь"), 250.0 / 31.85);
    d->setDesignProperty(cadm::kPartNumberPos, partNumber);
    d->setDesignProperty(cadm::kDescriptionPos, description);
    return d;
}

// The reading as the specification window calls it, with one execution per assembly path.
struct Reading {
    clsFunc func;
    velto::ExecutionsTable executions;
    velto::DokuArray documents;
    QString asse;
    std::int32_t vv = 0;
    std::int32_t appVer = 0;
    wid::StatusBar bar;
    QTimer* timer = nullptr;
    bool result = false;

    Reading()
    {
        bar.addPanel(QStringLiteral("rec"));
        bar.addPanel(QStringLiteral("state"));
    }
    void execution(int e, const QString& assembly, const QString& number = QString(),
                   const QString& base = QString())
    {
        if (executions.count() <= e) executions.resize(e + 1);
        executions.at(velto::ExecAssemblyPath, e) = assembly;
        executions.at(velto::ExecNumber, e) = number;
        executions.at(velto::ExecBaseOboz, e) = base;
        executions.at(velto::ExecProjIndex, e) = QStringLiteral("К") + QString::number(e);
    }
    bool run(clsVelto& v)
    {
        result = v.SP_OccurrencesQuery(func, executions, documents, asse, vv, kNames, false,
                                       QString(), QStringLiteral("ITEM"),
                                       QStringLiteral("PART NUMBER"), &bar, appVer, timer);
        return result;
    }
};

inline std::vector<std::shared_ptr<clsOccu>>& records()
{
    return velto::ctx().OccuArray;
}
