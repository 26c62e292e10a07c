#include "DemoDrawing.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/cadmodel/Application.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace demo {

namespace {

const char* const kSessionVariable = "VELTO_CAD_SESSION";

// Points the CAD model at a session of its own while it lives, then puts the variable back.
class SessionVariable {
public:
    explicit SessionVariable(const QString& session)
        : m_had(qEnvironmentVariableIsSet(kSessionVariable)), m_old(qgetenv(kSessionVariable))
    {
        velto::ctx().cadSession->shutdown(); // a session the caller had running keeps its changes
        qputenv(kSessionVariable, session.toUtf8());
    }
    ~SessionVariable()
    {
        if (m_had)
            qputenv(kSessionVariable, m_old);
        else
            qunsetenv(kSessionVariable);
    }
    SessionVariable(const SessionVariable&) = delete;
    SessionVariable& operator=(const SessionVariable&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

// Ends the session of the dressing. Only a finished dressing is written: on a failure the
// session file goes first, and the CAD model then writes nothing back.
class SessionEnd {
public:
    explicit SessionEnd(const QString& session) : m_session(session) {}
    ~SessionEnd()
    {
        if (!m_keep) QFile::remove(m_session);
        try {
            velto::ctx().cadSession->shutdown();
        } catch (...) {
        }
    }
    void writeBack()
    {
        m_keep = true;
        velto::ctx().cadSession->shutdown(); // throws when the drawing cannot be written
    }
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    QString m_session;
    bool m_keep = false;
};

// Every title field goes into the title block, as with the program's default settings; the
// sheet count (row 33) is the drawing's own property.
void writeEveryTitleField(velto::Settings& settings)
{
    for (int row = 0; row < velto::Settings::CustomPropertyRows; ++row)
        settings.CustomProperties[size_t(row)][1] = row == 33 ? QString() : QStringLiteral("1");
}

} // namespace

QVector<TitleValue> DemoTitleValues()
{
    return {
        {QStringLiteral("aOboz"), QStringLiteral("АБВГ.301100.000 СБ")},
        {QStringLiteral("aNaim2"), QStringLiteral("Привод")},
        {QStringLiteral("aTdoc"), QStringLiteral("Сборочный чертеж")},
        {QStringLiteral("aPerv"), QStringLiteral("АБВГ.301000.000")},
        {QStringLiteral("aDesi"), QStringLiteral("Корнеев")},
        {QStringLiteral("aDesd"), QStringLiteral("02.11.26")},
        {QStringLiteral("aChec"), QStringLiteral("Белова")},
        {QStringLiteral("aChed"), QStringLiteral("05.11.26")},
        {QStringLiteral("aNcon"), QStringLiteral("Гришин")},
        {QStringLiteral("aNcod"), QStringLiteral("09.11.26")},
        {QStringLiteral("aAppr"), QStringLiteral("Лаптев")},
        {QStringLiteral("aAppd"), QStringLiteral("12.11.26")},
        {QStringLiteral("aLite"), QStringLiteral("О1,,")},
        {QStringLiteral("aFirm2"), QStringLiteral("ООО «Приводмаш»")},
    };
}

QVector<TitleValue> DressDrawing(const QString& drawingPath, const QString& masterPath)
{
    const QFileInfo drawing(drawingPath), master(masterPath);
    if (!drawing.isFile()) throw rt::Error(QStringLiteral("Нет чертежа ") + drawingPath);
    if (!master.isFile()) throw rt::Error(QStringLiteral("Нет чертежа рамок ") + masterPath);
    QTemporaryDir work;
    if (!work.isValid()) throw rt::Error(QStringLiteral("Нет временной папки для сеанса"));

    // A session with the drawing open and active (its references open unseen).
    const QString session = work.filePath(QStringLiteral("session.json"));
    {
        cadm::Application app;
        app.sessionFile = session;
        // The demo's project folder holds the drawing's folder and the standard parts beside it.
        app.fileLocations.projectsFolder = QFileInfo(drawing.absolutePath()).absolutePath();
        app.Open(drawing.absoluteFilePath());
        app.saveSession();
    }
    SessionVariable variable(session);
    velto::ContextScope scope;
    writeEveryTitleField(*scope.context().settings);
    SessionEnd end(session);
    auto cad = std::make_shared<clsVelto>(*scope.context().settings, scope.context().ProgramFolder,
                                          scope.context().AttDoc,
                                          clsVelto::SessionAttach(scope.context().cadSession));
    scope.context().Velto = cad;

    QString file;
    long version = 0, count = 0, active = 0;
    clsVelto::Doc doc;
    if (!cad->IsDrawDoc(file, version, doc, count, active) || count < 1)
        throw rt::Error(QStringLiteral("Чертеж без листов: ") + drawingPath);

    // The frames: the definition of each sheet's format and orientation from the master.
    for (long n = 1; n <= count; ++n) {
        doc->ActivateSheet(int(n - 1));
        QString current, format, orientation;
        long sheets = 0;
        cad->TitleBlockIsExist(current, format, orientation, sheets);
        const QString definition = QStringLiteral("ESKD_") + format + orientation +
                                   (n == 1 ? QStringLiteral("1") : QStringLiteral("2"));
        std::shared_ptr<clsAttDoc> scratch;
        cad->TitleBlockInsert(scratch, master.absoluteFilePath(), definition, n + 2, false,
                              QString(), nullptr);
        const auto& sheet = doc->sheets[size_t(n - 1)];
        if (!sheet->titleBlock || sheet->titleBlock->definitionName != definition)
            throw rt::Error(QStringLiteral("Рамка ") + definition +
                            QStringLiteral(" не вставлена на лист ") + sheet->name);
    }

    // The values, on a fresh record: nothing of an earlier dressing stays.
    doc->ActivateSheet(0);
    clsAttDoc record;
    QVector<TitleValue> written = DemoTitleValues();
    for (const TitleValue& v : written)
        record.SetByName(v.member, v.text);
    const QString mass = rt::Trim(velto::StripKg(cad->GetComponentMass(true)));
    if (mass.isEmpty()) throw rt::Error(QStringLiteral("Нет массы модели чертежа ") + file);
    const QString scale = cad->ViewScale();
    if (scale.isEmpty()) throw rt::Error(QStringLiteral("Нет масштаба первого листа ") + file);
    record.aMass(mass);
    record.aScal(scale);
    written.append({QStringLiteral("aMass"), mass});
    written.append({QStringLiteral("aScal"), scale});
    cad->AttribsToTitleBlocks(record, QString());
    doc->markChanged();
    end.writeBack();
    return written;
}

} // namespace demo
