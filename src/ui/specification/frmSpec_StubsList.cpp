// Component list members no other file of the window holds yet: the names offered for a
// selection (none so far) and the text colour of a section.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "specification/SpecWorkbookOutput.h"
#include "ui/specification/SpecWindowRules.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace sp = velto::specification;
using velto::ctx;

QStringList frmSpec::NaimForSel()
{
    return {};
}

unsigned frmSpec::ForeColorBySect(const QString& sect)
{
    static const QStringList codes = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                      QStringLiteral("5"), QStringLiteral("6")};
    const int i = int(codes.indexOf(sect));
    return unsigned(mSectColor[size_t(i < 0 ? 5 : i)]);
}
