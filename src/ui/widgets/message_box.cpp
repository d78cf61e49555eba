#include "ui/widgets/message_box.h"

#include "core/lang/app_title.h"
#include "core/lang/line_breaks.h"

#include <QMessageBox>

namespace vexo {

void ShowPlainMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, AppTitle(), ShownLineBreaks(text), QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace vexo
