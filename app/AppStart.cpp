/*
 * Prepares a Qt program before its first window opens. It installs a German translator for Qt's
 * own texts, falling back to a catalogue built into the resources, and it sets a style that shows
 * '*' in password fields. It decides the class folder from the command line, the administrator's
 * INI default or the current folder, and it can attach event filters that act on the first expose
 * or the first paint. KlassenordnerBestimmen only parses its arguments and looks at the file
 * system. SchuelerOrdnerWaehlen adds the settings-file check and the change of directory, and
 * reports every failure through the platform dialogs.
 */
#include "app/AppStart.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QSettings>
#include <QTranslator>

#include "common/Text_qt.h"
#include "platform/Dialogs.h"

namespace lq::app {
namespace {

// The built-in catalogue (see qt_de_min.ts).
const QString kErsatzKatalog = QStringLiteral(":/lq/uebersetzung/qt_de_min.qm");

// A proxy style with no base style wraps the application's default style and changes a single
// hint; every other hint passes through to it unchanged.
class SternchenStil : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Ends the program once the first window has been exposed (and with that
// painted by the widget's window).
class ErstesFenster : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    // The filter sits on the application, so it sees the events of every object. isWindowType
    // limits it to QWindow objects, and gesehen_ ensures that only the first expose queues the
    // exit.
    if (e->type() == QEvent::Expose && o->isWindowType() && !gesehen_) {
      gesehen_ = true;
      // The cast at the next line is valid because isWindowType was checked above; the title is
      // printed only when the naming variable is set.
      if (qEnvironmentVariableIsSet("LQ_ERSTES_FENSTER_NENNEN"))
        qInfo("%s", qPrintable(static_cast<QWindow*>(o)->title()));
      // Ends at once: a window shown inside a nested event loop (a message
      // box) must end the program as well, and the teardown is no part of
      // the start-up.
      QMetaObject::invokeMethod(
          qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
    }
    // Returning false lets the expose event continue to the window, so it is still painted.
    return false;
  }

 private:
  bool gesehen_ = false;
};

// Runs a callback once, after its window's first paint event has been fully handled. Because the
// call is queued, the callback runs after painting has finished, and deleteLater then disposes of
// the filter.
class ErstesBild : public QObject {
 public:
  ErstesBild(QObject* parent, std::function<void()> tun) : QObject(parent), tun_(std::move(tun)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      // The filter removes itself before it queues the call, so a second paint arriving before the
      // queued call runs cannot queue `tun_` again.
      o->removeEventFilter(this);
      QMetaObject::invokeMethod(
          this, [this] { tun_(); deleteLater(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  std::function<void()> tun_;
};

// Both steps work on the text alone and resolve no symlinks. With the current folder /home/x,
// "klasse/./" and "./klasse" both become "/home/x/klasse", which is what the conflict test in
// KlassenordnerBestimmen relies on.
QString Absolut(const QString& ordner) { return QDir::cleanPath(QFileInfo(ordner).absoluteFilePath()); }

// A refused folder, or empty when it can be used.
QString OrdnerFehler(const QString& ordner, const QString& woher) {
  // Returns a German message naming the path and where it came from (`woher`); an empty result
  // means the folder can be used.
  const QFileInfo fi(ordner);
  if (!fi.exists())
    return QStringLiteral("Der Klassenordner \"%1\" (%2) existiert nicht.").arg(ordner, woher);
  if (!fi.isDir())
    return QStringLiteral("\"%1\" (%2) ist kein Ordner, sondern eine Datei.").arg(ordner, woher);
  return {};
}

}  // namespace

// The translator is parented to the application, so it lives as long as the application does. The
// call searches `ordner` for files such as qtbase_de_DE.qm or qtbase_de.qm.
QString QtUebersetzungLaden(QApplication& app, const QString& ordner) {
  auto* tr = new QTranslator(&app);
  // Only Qt's base module shows texts of its own in these programs.
  if (tr->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"), ordner)) {
    QApplication::installTranslator(tr);
    // Returns the file that was actually loaded, which can be less specific than de_DE.
    return tr->filePath();
  }
  if (tr->load(kErsatzKatalog)) {
    qInfo("Qt's German translations were not found in %s (package qt6-translations-l10n); "
          "using the built-in catalogue of the most common texts.",
          qPrintable(ordner));
    QApplication::installTranslator(tr);
    return kErsatzKatalog;
  }
  // The translator is deleted when neither source loads, so no empty translator is installed; the
  // empty return value tells the caller that nothing was loaded.
  delete tr;
  qWarning("No German translation of Qt's own texts could be loaded.");
  return {};
}

QString QtUebersetzungLaden(QApplication& app) {
  return QtUebersetzungLaden(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// QApplication takes ownership of the style; `app` is only there to show that an application must
// already exist.
void KennwortSternchen(QApplication& app) {
  Q_UNUSED(app);
  QApplication::setStyle(new SternchenStil);
}

// The value is trimmed, so a key holding only blanks counts as unset, and KlassenordnerBestimmen
// then falls through to the current folder.
QString SystemvorgabeOrdner() {
  QSettings s(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Lernquelle"),
              QStringLiteral("Klassenordner"));
  return s.value(QStringLiteral("Ordner")).toString().trimmed();
}

QString SystemvorgabeDatei() {
  QSettings s(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Lernquelle"),
              QStringLiteral("Klassenordner"));
  return s.fileName();
}

// The command line is parsed first, stopping at the first problem. Any early return leaves
// `ordner` empty; only the checks after the loop set `quelle`. Priority: argument, then --ordner,
// then the system default, then the current folder.
OrdnerWahl KlassenordnerBestimmen(const QStringList& args, const QString& systemvorgabe) {
  OrdnerWahl w;
  QString argument, option;
  bool hatArgument = false, hatOption = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--ordner") || a.startsWith(QLatin1String("--ordner="))) {
      if (hatOption) {
        w.fehler = QStringLiteral("Die Option --ordner ist mehrfach angegeben.");
        return w;
      }
      hatOption = true;
      // "--ordner" is 8 characters long, so a longer string is the "--ordner=DIR" form, and mid(9)
      // drops "--ordner=". A bare "--ordner=" yields an empty option, which the check below
      // refuses.
      if (a.size() > 8) {
        option = a.mid(9);
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the folder even when it starts with '-'.
        option = args[++i];
      } else {
        w.fehler = QStringLiteral("Bei der Option --ordner fehlt der Ordner.");
        return w;
      }
      if (option.isEmpty()) {
        w.fehler = QStringLiteral("Bei der Option --ordner fehlt der Ordner.");
        return w;
      }
      continue;
    }
    // A single "-" is not an option and is taken as a folder name; "--ordnerX" ends up here as an
    // unknown option.
    if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
      w.fehler = QStringLiteral("Unbekannte Option: %1").arg(a);
      return w;
    }
    if (hatArgument) {
      w.fehler = QStringLiteral("Es kann nur ein Klassenordner angegeben werden (\"%1\" und \"%2\").")
                     .arg(argument, a);
      return w;
    }
    hatArgument = true;
    argument = a;
  }
  // Giving a folder both as an argument and with --ordner is accepted only when both name the same
  // path after Absolut, e.g. "klasse" and "./klasse/".
  if (hatArgument && hatOption && Absolut(argument) != Absolut(option)) {
    w.fehler = QStringLiteral("Es kann nur ein Klassenordner angegeben werden (\"%1\" und --ordner \"%2\").")
                   .arg(argument, option);
    return w;
  }
  if (hatArgument) {
    w.quelle = Quelle::Argument;
    w.fehler = OrdnerFehler(argument, QStringLiteral("angegeben beim Aufruf"));
    if (w.fehler.isEmpty()) w.ordner = Absolut(argument);
    return w;
  }
  if (hatOption) {
    w.quelle = Quelle::OptionOrdner;
    w.fehler = OrdnerFehler(option, QStringLiteral("angegeben mit --ordner"));
    if (w.fehler.isEmpty()) w.ordner = Absolut(option);
    return w;
  }
  if (!systemvorgabe.isEmpty()) {
    w.quelle = Quelle::Systemvorgabe;
    w.fehler = OrdnerFehler(systemvorgabe, QStringLiteral("Vorgabe des Administrators in %1").arg(SystemvorgabeDatei()));
    if (w.fehler.isEmpty()) w.ordner = Absolut(systemvorgabe);
    return w;
  }
  // The current folder skips OrdnerFehler, because it exists by definition.
  w.quelle = Quelle::AktuellerOrdner;
  w.ordner = Absolut(QDir::currentPath());
  return w;
}

void EndeNachErstemFensterWennVerlangt(QApplication& app) {
  if (qEnvironmentVariableIsSet("LQ_ENDE_NACH_ERSTEM_FENSTER")) app.installEventFilter(new ErstesFenster(&app));
}

// The filter is a child of the window, so it is destroyed with the window even if no paint ever
// arrives.
void NachDemErstenBild(QWidget& fenster, std::function<void()> tun) {
  fenster.installEventFilter(new ErstesBild(&fenster, std::move(tun)));
}

bool OrdnerBetreten(const QString& ordner) { return QDir::setCurrent(ordner); }

QString OhneKlassenordnerText(const QString& programm, const QString& ordner) {
  return QStringLiteral(
             "Im Ordner \"%1\" gibt es keine Einstellungs-Datei \"Lernquelle.ini\"; das ist kein Klassenordner.\n\n"
             "So wird der Klassenordner angegeben:\n"
             "  \u2022 beim Aufruf: %2 /pfad/zum/Klassenordner\n"
             "    (oder %2 --ordner /pfad/zum/Klassenordner)\n"
             "  \u2022 als Vorgabe für alle Benutzer: der Administrator trägt in der Datei\n"
             "    %3 ein:\n"
             "    [General]\n"
             "    Ordner=/pfad/zum/Klassenordner\n\n"
             "Einen Klassenordner legt die Lehrkraft im Programm LernquelleLehrer an "
             "(\"Neuen Klassenordner anlegen ...\").")
      .arg(ordner, programm, SystemvorgabeDatei());
}

bool SchuelerOrdnerWaehlen(const QStringList& args) {
  const OrdnerWahl w = KlassenordnerBestimmen(args, SystemvorgabeOrdner());
  if (!w.fehler.isEmpty()) {
    // section('\n', 2) drops the first line, which names the current folder, and the blank line
    // after it, so only the "So wird ..." instructions follow the refusal message.
    platform::dialogs().Error(FromQ(w.fehler + QStringLiteral("\n\n") +
                                    OhneKlassenordnerText(QStringLiteral("Lernquelle"), QDir::currentPath())
                                        .section(QLatin1Char('\n'), 2)));
    return false;
  }
  // Because of short-circuit evaluation, the folder is entered only when Lernquelle.ini exists
  // there; a failed change of directory gets the same explanation, naming the chosen folder.
  if (!QFileInfo(QDir(w.ordner).filePath(QStringLiteral("Lernquelle.ini"))).isFile() || !OrdnerBetreten(w.ordner)) {
    platform::dialogs().Error(FromQ(OhneKlassenordnerText(QStringLiteral("Lernquelle"), w.ordner)));
    return false;
  }
  return true;
}

}  // namespace lq::app
