// Qt's own texts (file and colour dialogs, standard buttons, edit menus) in
// French while the interface is French. The catalogue comes with the system's
// Qt translations; when it is missing, Qt's texts stay English.
#pragma once

#include <QString>

namespace vexo {

// Installs Qt's French catalogue into the application, or removes it. True
// when Qt's texts are now in the language asked for: always for English,
// for French only when the catalogue could be loaded.
bool UseQtCatalogue(bool french);

// Where the catalogue is looked for: Qt's translations folder.
QString QtCatalogueFolder();

} // namespace vexo
