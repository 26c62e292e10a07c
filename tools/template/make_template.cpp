// Writes the workbook template of the program folder. A workbook made from it starts with one
// worksheet that holds nothing: the specification output lays its blank on that sheet, and the
// list sheet "список" takes a lone empty sheet over instead of adding one.

#include "platform/runtime/Error.h"
#include "platform/workbook/Workbook.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: velto_make_template <folder>/gorvix.xltx\n";
        return 2;
    }
    try {
        wb::Application app;
        wb::Workbook* book = app.addWorkbook();
        wb::Worksheet* sheet = book->sheet(1);
        sheet->Activate();
        sheet->view().zoom = 100;
        book->SaveAs(QString::fromLocal8Bit(argv[1]));
    } catch (const rt::Error& e) {
        err << e.description() << '\n';
        return 1;
    }
    return 0;
}
