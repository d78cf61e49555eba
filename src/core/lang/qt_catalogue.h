// Qt's own texts (file and colour dialogs, standard buttons, edit menus) in
// the interface language. The catalogues come with the system's Qt
// translations; when one is missing, Qt's texts stay English.
#pragma once

#include "core/lang/language.h"

#include <QString>

namespace vexo {

// Installs Qt's catalogue of `language` into the application, or removes
// the one installed for English. True when Qt's texts are now in the
// language asked for: always for English, for another only when its
// catalogue could be loaded.
bool UseQtCatalogue(Language language);

// Where the catalogues are looked for: Qt's translations folder.
QString QtCatalogueFolder();

} // namespace vexo
