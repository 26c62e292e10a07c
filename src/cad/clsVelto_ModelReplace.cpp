// Model replacement for a drawing view: the drawing file's reference to one model pointed at
// another through the windowless file server, saved after the user's OK, and taken up by the
// drawing open in the CAD application.

#include "cad/clsVelto.h"

#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "platform/runtime/MessageService.h"

#include <QApplication>
#include <algorithm>

namespace {

QStringList pathPieces(const QString& path)
{
    return velto::NativePath(path).split(QLatin1Char('/'));
}

// The first piece at which two paths differ, letter case ignored, over the pieces both have;
// one past the shorter when one begins the other.
qsizetype firstDifferingPiece(const QStringList& a, const QStringList& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return i;
    return n;
}

// The path from that piece on, ".../" in front when pieces were left out; empty for a path
// with fewer pieces.
QString shortPath(const QString& path, qsizetype from)
{
    const QStringList pieces = pathPieces(path);
    if (from >= pieces.size()) return QString();
    const QString tail = pieces.mid(from).join(QLatin1Char('/'));
    return from == 0 ? tail : QStringLiteral(".../") + tail;
}

void sayNotReplaced(const QString& text)
{
    QApplication::beep();
    velto::ProgramMsgBox(text, 0);
}

} // namespace

bool clsVelto::MV_ModelReplacementForView(const QString& ffnDrawDoc, const QString& ffnOldModel,
                                          const QString& ffnNewModel)
{
    if (ffnNewModel.isEmpty()) return false;
    if (velto::SamePathIgnoringCase(ffnOldModel, ffnNewModel)) {
        sayNotReplaced(QStringLiteral("Заменяемый файл и заменяющий одинаковы."));
        return false;
    }

    cadm::DocumentServer server;
    const Doc drawing = server.Open(ffnDrawDoc);
    if (!drawing) {
        sayNotReplaced(QStringLiteral("Нет доступа к документу:\r\n") + ffnDrawDoc +
                       QStringLiteral("\r\n\r\nВероятно, он выполнен в более старшей версии") +
                       QLatin1Char(' ') + QStringLiteral("Autodesk Inventor"));
        return false;
    }
    std::vector<cadm::ReferencedFileDescriptor> references = drawing->ReferencedFileDescriptors();
    const auto reference = std::find_if(references.begin(), references.end(), [&](const auto& d) {
        return velto::SamePathIgnoringCase(d.FullFileName, ffnOldModel);
    });
    if (reference == references.end()) {
        server.Close(); // the drawing does not show that model: nothing to do
        return false;
    }

    const qsizetype from = firstDifferingPiece(pathPieces(ffnOldModel), pathPieces(ffnNewModel));
    const QString question = QStringLiteral("Вы действительно хотите в файле\r\n") +
                             shortPath(ffnDrawDoc, from) + QStringLiteral("\r\n\r\nмодель\r\n") +
                             shortPath(ffnOldModel, from) +
                             QStringLiteral("\r\n\r\nзаменить на модель\r\n") +
                             shortPath(ffnNewModel, from) + QStringLiteral("?");

    // From here on failing calls are passed over.
    bool refused = false;
    try {
        reference->ReplaceReference(ffnNewModel);
    } catch (const std::exception&) {
        refused = true;
    }
    const bool pointed = velto::SamePathIgnoringCase(reference->FullFileName, ffnNewModel);

    // The drawing counts as replaced only once it was saved with the new model.
    bool saved = false;
    if (refused) {
        sayNotReplaced(QStringLiteral("Модель не будет заменена.\r\n"
                                      "Вероятно, новая модель значительно отличается от старой."));
    } else if (!pointed) {
        sayNotReplaced(QStringLiteral("Модель не будет заменена."));
    } else if (velto::MsgBox(question, rt::mb::OKCancel + rt::mb::Question,
                             velto::ProgramTitle()) == rt::mb::ResOK) {
        const int saves = drawing->saveCount;
        try {
            server.Save(*drawing);
        } catch (const std::exception&) {
            // the count tells
        }
        if (drawing->saveCount != saves + 1) {
            velto::ProgramMsgBox(
                QStringLiteral("Модель не заменена.\r\nВозможно, не хватает прав доступа."), 0);
        } else {
            saved = true;
            // The drawing open in the CAD application takes the reference its file holds now.
            try {
                if (App app = appAlive() ? mAipApp : AipApp())
                    app->ExecuteCommand(QStringLiteral("AppRefreshCmd"));
            } catch (const std::exception&) {
                // no application to refresh
            }
            QApplication::beep();
        }
    }
    server.Close();
    return saved;
}
