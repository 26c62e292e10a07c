// The centre-of-mass command: a work point at the model's centre of mass, named
// "Центр масс:n" and tagged with the attribute "CenterOfMass" in the set "Velto".

#include "cad/clsVelto.h"

#include "cad/CommonMCAD.h"
#include "cad/frmStatus.h"
#include "core/Messages.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/MessageService.h"

#include <QCoreApplication>
#include <optional>

namespace {

const QString kCoMName = QStringLiteral("Центр масс");
const QString kSet = QStringLiteral("Velto");
const QString kAttr = QStringLiteral("CenterOfMass");
constexpr int kMaxNameTries = 1000; // more earlier points than any model holds

// The command's status window while it runs; the questions about old points hide it.
frmStatus* gStatus = nullptr;

// The events passed at the shared pace: the command's window stays drawn.
void pump()
{
    velto::cad::SharedEventPacer().pass();
}

} // namespace

void clsVelto::CenterOfMass()
{
    mPartDoc.reset();
    mAsseDoc.reset();
    mDrawDoc.reset();

    frmStatus status;
    gStatus = &status;
    status.show();
    status.lblState->setText(QStringLiteral("Поиск модели..."));
    pump();

    auto finish = [&]() {
        status.close();
        gStatus = nullptr;
        mPartDoc.reset();
        mAsseDoc.reset();
        mDrawDoc.reset();
    };

    QString path;
    long ver = 0;
    std::optional<cadm::MassProperties> mass;
    bool haveModel = true;
    if (IsPartDoc(path, ver)) {
        mPartDoc = modelAsPart();
        if (mPartDoc) mass = mPartDoc->componentDefinition->massProperties();
    } else if (IsAsseDoc(path, ver)) {
        Doc active = mAipApp->ActiveDocument();
        if (active && active->isAssembly()) {
            mAsseDoc = active;
            mass = mAsseDoc->componentDefinition->massProperties();
        }
    } else {
        Doc drawing;
        long count = 0, activeSheet = 0;
        if (IsDrawDoc(path, ver, drawing, count, activeSheet, nullptr)) {
            QString s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11;
            bool b1 = false, b2 = false;
            Doc model;
            ComponentAI(s1, b1, b2, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, model);
            if (model && model->isPart())
                mPartDoc = model;
            else if (model && model->isAssembly())
                mAsseDoc = model;
            if (mPartDoc)
                mass = mPartDoc->componentDefinition->massProperties();
            else if (mAsseDoc)
                mass = mAsseDoc->componentDefinition->massProperties();
            else
                haveModel = false; // a drawing without a model: no work point
        }
    }

    std::shared_ptr<cadm::WorkPoint> point;
    Doc owner = mPartDoc ? mPartDoc : mAsseDoc;
    if (haveModel) {
        if (!mass) {
            finish();
            velto::ProgramMsgBox(QStringLiteral("Нет возможности найти ЦМ модели"), 0);
            return;
        }
        const cadm::Point3 c = mass->centerOfMass;
        status.lblState->setText(QStringLiteral("Поиск старого ЦМ..."));
        pump();
        cadm::ComponentDefinition& def = *owner->componentDefinition;
        CenterOfMassOld(def);
        status.lblState->setText(QStringLiteral("Создание нового ЦМ..."));
        pump();
        point = def.AddWorkPoint(c);
        owner->markChanged();

        // Name the point with the first free number; a name held by another object is refused.
        int n = 1;
        def.RenameWorkPoint(*point, kCoMName + QLatin1Char(':') + QString::number(n));
        while (!point->name.contains(kCoMName) && n < kMaxNameTries) {
            ++n;
            def.RenameWorkPoint(*point, kCoMName + QLatin1Char(':') + QString::number(n));
        }
        bool tagged = false;
        if (point->name.contains(kCoMName)) {
            point->visible = true;
            try {
                auto set = point->attributeSets.Add(kSet);
                set->Add(kAttr, cadm::kIntegerType, n);
                tagged = true;
            } catch (const std::exception&) {
                // an untagged point is taken back just below
            }
        }
        if (!tagged) { // an untagged point would never be found again: take it back
            def.DeleteWorkPoint(point);
            point.reset();
        }
    }

    if (!point) {
        finish();
        velto::ProgramMsgBox(QStringLiteral("Не удалось создать рабочую точку в ЦМ модели."), 0);
        return;
    }
    const QString name = point->name;
    // The point is written into the model's file at once: a file that cannot be written is
    // named now, and the command says that its point is not kept, instead of its success.
    QString notWritten;
    if (owner && !owner->fullFileName.isEmpty() && appAlive()) {
        try {
            mAipApp->Save(*owner);
        } catch (const rt::Error& e) {
            notWritten = e.description();
        }
    }
    finish();
    if (!notWritten.isEmpty()) {
        velto::ReportNotWritten(notWritten, QStringLiteral("Рабочая точка ЦМ \"") +
                                                velto::QuotedText(name) +
                                                QStringLiteral("\" в нём не сохранена."));
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    velto::AppMsgBox(
        QStringLiteral("В ЦМ модели создана новая рабочая точка \"") + velto::QuotedText(name) +
            QStringLiteral("\".") + crlf +
            QStringLiteral("Для отображения ЦМ на чертеже включите видимость этой точки") + crlf +
            QStringLiteral("в дереве модели нужного вида."),
        rt::mb::OK + rt::mb::Information);
}

void clsVelto::CenterOfMassOld(cadm::ComponentDefinition& definition)
{
    // Walk a copy: points deleted on the way must not disturb the walk.
    const auto points = definition.workPoints;
    for (const auto& p : points) {
        auto set = p->attributeSets.Item(kSet);
        if (!set || !set->NameIsUsed(kAttr)) continue;
        if (gStatus) gStatus->hide();
        const int answer =
            velto::AppMsgBox(QStringLiteral("Найдена старая рабочая точка ЦМ — \"") +
                                 velto::QuotedText(p->name) + QStringLiteral("\".\r\nУдалить ее?"),
                             rt::mb::YesNo + rt::mb::Question);
        if (answer == rt::mb::ResYes) definition.DeleteWorkPoint(p);
        if (gStatus) gStatus->show();
    }
}
