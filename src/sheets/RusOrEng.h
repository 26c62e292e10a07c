#pragma once

#include <QString>

namespace velto {

// The label language table of the specification and its page frames: a caption in either
// language comes back in the language that `languageSpec` selects ("0" Russian, any other
// text English). A caption the table does not know comes back unchanged.
QString RusOrEng(const QString& label, const QString& languageSpec);

} // namespace velto
