#pragma once
// Paper lists of the results table and of the Auswertung: each is built as
// a QTextDocument (so page breaks, page numbers and fonts are Qt's), then
// printed through the print dialog or saved as a PDF file.
//
// The results table is printed in landscape, in blocks of task columns
// with the name, "aR" and "Pkte" repeated in each block, so a table of 100
// tasks stays readable on A4.
#include <QImage>
#include <QPageLayout>
#include <memory>
#include <string>

#include "platform/Dialogs.h"
#include "teacher/Auswertung.h"

class QPrinter;
class QTextDocument;
class QWidget;

namespace lq {

class TCryptStringGrid;

struct Druckstueck {
  std::unique_ptr<QTextDocument> dokument;
  QPageLayout::Orientation ausrichtung = QPageLayout::Portrait;
  std::string titel;  // for the print job and the PDF's title (Windows-1252)
};

// Task columns per block of the printed results table.
inline constexpr int kSpaltenJeBlock = 20;

// The results table in its current order; `datei` is the shown file's name.
Druckstueck ErgebnisDruck(const TCryptStringGrid& grid, const std::string& datei);

// The Auswertung with its two charts (images may be null).
Druckstueck AuswertungDruck(const Auswertung& a, const std::string& datei, const QImage& balken,
                            const QImage& verteilung);

// Prints onto a printer the print dialog set up (or one that writes a PDF
// file). False when the module that prints (teacher/Zusatz.h) is missing.
bool Drucken(Druckstueck& d, QPrinter& printer);

// The document as PDF bytes (A4).
QByteArray PdfBytes(Druckstueck& d);

// "Drucken...": the print dialog with German texts, then prints. Without
// the module that prints, a message through `dialogs`.
void MitDruckDialog(platform::Dialogs& dialogs, Druckstueck& d, QWidget* parent);

// "Als PDF speichern...": asks for the file (`vorschlag`, e.g. "7aBruch.pdf"),
// writes it in one step and says so. A failed write keeps an existing file
// and tells the teacher.
void PdfSpeichern(platform::Dialogs& dialogs, Druckstueck& d, const std::string& vorschlag);

}  // namespace lq
