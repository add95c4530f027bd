<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- German texts of the Qt dialogs and menus the programs show, for machines
     without the qt6-translations-l10n package. -->
<TS version="2.1" language="de_DE">
  <context>
    <name>QDialogButtonBox</name>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
  </context>
  <context>
    <name>QPlatformTheme</name>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>&amp;No</source>
      <translation>&amp;Nein</translation>
    </message>
    <message>
      <source>&amp;Yes</source>
      <translation>&amp;Ja</translation>
    </message>
    <message>
      <source>Help</source>
      <translation>Hilfe</translation>
    </message>
    <message>
      <source>Open</source>
      <translation>Öffnen</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Speichern</translation>
    </message>
    <message>
      <source>Abort</source>
      <translation>Abbrechen</translation>
    </message>
    <message>
      <source>Apply</source>
      <translation>Anwenden</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Schließen</translation>
    </message>
    <message>
      <source>Reset</source>
      <translation>Zurücksetzen</translation>
    </message>
    <message>
      <source>Retry</source>
      <translation>Wiederholen</translation>
    </message>
    <message>
      <source>Restore Defaults</source>
      <translation>Voreinstellungen</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Abbrechen</translation>
    </message>
    <message>
      <source>Ignore</source>
      <translation>Ignorieren</translation>
    </message>
    <message>
      <source>N&amp;o to All</source>
      <translation>N&amp;ein, keine</translation>
    </message>
    <message>
      <source>Save All</source>
      <translation>Alles speichern</translation>
    </message>
    <message>
      <source>Discard</source>
      <translation>Verwerfen</translation>
    </message>
    <message>
      <source>Yes to &amp;All</source>
      <translation>Ja, &amp;alle</translation>
    </message>
  </context>
  <context>
    <name>QScrollBar</name>
    <message>
      <source>Top</source>
      <translation>Anfang</translation>
    </message>
    <message>
      <source>Scroll down</source>
      <translation>Nach unten scrollen</translation>
    </message>
    <message>
      <source>Scroll here</source>
      <translation>Hierher scrollen</translation>
    </message>
    <message>
      <source>Scroll left</source>
      <translation>Nach links scrollen</translation>
    </message>
    <message>
      <source>Bottom</source>
      <translation>Ende</translation>
    </message>
    <message>
      <source>Page up</source>
      <translation>Eine Seite nach oben</translation>
    </message>
    <message>
      <source>Page right</source>
      <translation>Eine Seite nach rechts</translation>
    </message>
    <message>
      <source>Scroll up</source>
      <translation>Nach oben scrollen</translation>
    </message>
    <message>
      <source>Scroll right</source>
      <translation>Nach rechts scrollen</translation>
    </message>
    <message>
      <source>Left edge</source>
      <translation>Linker Rand</translation>
    </message>
    <message>
      <source>Page down</source>
      <translation>Eine Seite nach unten</translation>
    </message>
    <message>
      <source>Page left</source>
      <translation>Eine Seite nach links</translation>
    </message>
    <message>
      <source>Right edge</source>
      <translation>Rechter Rand</translation>
    </message>
  </context>
  <context>
    <name>QFileDialog</name>
    <message>
      <source>Back</source>
      <translation>Zurück</translation>
    </message>
    <message>
      <source>Open</source>
      <translation>Öffnen</translation>
    </message>
    <message>
      <source>&amp;Open</source>
      <translation>&amp;Öffnen</translation>
    </message>
    <message>
      <source>&amp;Save</source>
      <translation>S&amp;peichern</translation>
    </message>
    <message>
      <source>Files</source>
      <translation>Dateien</translation>
    </message>
    <message>
      <source>Show </source>
      <translation>Anzeigen </translation>
    </message>
    <message>
      <source>'%1' is write protected.
Do you want to delete it anyway?</source>
      <translation>'%1' ist schreibgeschützt.
Möchten Sie die Datei trotzdem löschen?</translation>
    </message>
    <message>
      <source>Are you sure you want to delete '%1'?</source>
      <translation>Sind Sie sicher, dass Sie '%1' löschen möchten?</translation>
    </message>
    <message>
      <source>List of places and bookmarks</source>
      <translation>Liste der Orte und Lesezeichen</translation>
    </message>
    <message>
      <source>File &amp;name:</source>
      <translation>Datei&amp;name:</translation>
    </message>
    <message>
      <source>Alt+Left</source>
      <translation>Alt+Left</translation>
    </message>
    <message>
      <source>Alt+Up</source>
      <translation>Alt+Up</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>Löschen</translation>
    </message>
    <message>
      <source>New Folder</source>
      <translation>Neues Verzeichnis</translation>
    </message>
    <message>
      <source>Parent Directory</source>
      <translation>Übergeordnetes Verzeichnis</translation>
    </message>
    <message>
      <source>&amp;New Folder</source>
      <translation>&amp;Neues Verzeichnis</translation>
    </message>
    <message>
      <source>Remove</source>
      <translation>Löschen</translation>
    </message>
    <message>
      <source>Look in:</source>
      <translation>Suchen in:</translation>
    </message>
    <message>
      <source>Alt+Right</source>
      <translation>Alt+Right</translation>
    </message>
    <message>
      <source>Create a New Folder</source>
      <translation>Neuen Ordner erstellen</translation>
    </message>
    <message>
      <source>Files of type:</source>
      <translation>Dateien des Typs:</translation>
    </message>
    <message>
      <source>Find Directory</source>
      <translation>Verzeichnis suchen</translation>
    </message>
    <message>
      <source>Show &amp;hidden files</source>
      <translation>&amp;Versteckte Dateien anzeigen</translation>
    </message>
    <message>
      <source>Save As</source>
      <translation>Speichern unter</translation>
    </message>
    <message>
      <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
      <translation>%1
Das Verzeichnis konnte nicht gefunden werden.
Stellen Sie sicher, dass der Verzeichnisname richtig ist.</translation>
    </message>
    <message>
      <source>Sidebar</source>
      <translation>Seitenleiste</translation>
    </message>
    <message>
      <source>List View</source>
      <translation>Liste</translation>
    </message>
    <message>
      <source>&amp;Choose</source>
      <translation>&amp;Auswählen</translation>
    </message>
    <message>
      <source>&amp;Delete</source>
      <translation>&amp;Löschen</translation>
    </message>
    <message>
      <source>All files (*)</source>
      <translation>Alle Dateien (*)</translation>
    </message>
    <message>
      <source>All Files (*)</source>
      <translation>Alle Dateien (*)</translation>
    </message>
    <message>
      <source>Directories</source>
      <translation>Verzeichnisse</translation>
    </message>
    <message>
      <source>&amp;Rename</source>
      <translation>&amp;Umbenennen</translation>
    </message>
    <message>
      <source>Could not delete directory.</source>
      <translation>Das Verzeichnis konnte nicht gelöscht werden.</translation>
    </message>
    <message>
      <source>Directory:</source>
      <translation>Verzeichnis:</translation>
    </message>
    <message>
      <source>%1 already exists.
Do you want to replace it?</source>
      <translation>Die Datei %1 existiert bereits.
Soll sie überschrieben werden?</translation>
    </message>
    <message>
      <source>Forward</source>
      <translation>Vorwärts</translation>
    </message>
    <message>
      <source>Go forward</source>
      <translation>Vor</translation>
    </message>
    <message>
      <source>Go to the parent directory</source>
      <translation>Gehe zum übergeordneten Verzeichnis</translation>
    </message>
    <message>
      <source>Recent Places</source>
      <translation>Zuletzt besucht</translation>
    </message>
    <message>
      <source>Go back</source>
      <translation>Zurück</translation>
    </message>
    <message>
      <source>Change to detail view mode</source>
      <translation>Wechsle zu Detailansicht</translation>
    </message>
    <message>
      <source>Create New Folder</source>
      <translation>Neuen Ordner erstellen</translation>
    </message>
    <message>
      <source>Detail View</source>
      <translation>Details</translation>
    </message>
    <message>
      <source>%1
File not found.
Please verify the correct file name was given.</source>
      <translation>%1
Die Datei konnte nicht gefunden werden.
Stellen Sie sicher, dass der Dateiname richtig ist.</translation>
    </message>
    <message>
      <source>Change to list view mode</source>
      <translation>Wechsle zu Listenansicht</translation>
    </message>
  </context>
  <context>
    <name>QLineEdit</name>
    <message>
      <source>Cu&amp;t</source>
      <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
      <source>&amp;Copy</source>
      <translation>&amp;Kopieren</translation>
    </message>
    <message>
      <source>&amp;Redo</source>
      <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
      <source>&amp;Undo</source>
      <translation>&amp;Rückgängig</translation>
    </message>
    <message>
      <source>&amp;Paste</source>
      <translation>Einf&amp;ügen</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>Löschen</translation>
    </message>
    <message>
      <source>Select All</source>
      <translation>Alles auswählen</translation>
    </message>
  </context>
  <context>
    <name>QWidgetTextControl</name>
    <message>
      <source>Cu&amp;t</source>
      <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
      <source>&amp;Copy</source>
      <translation>&amp;Kopieren</translation>
    </message>
    <message>
      <source>&amp;Redo</source>
      <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
      <source>&amp;Undo</source>
      <translation>&amp;Rückgängig</translation>
    </message>
    <message>
      <source>&amp;Paste</source>
      <translation>Einf&amp;ügen</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>Löschen</translation>
    </message>
    <message>
      <source>Select All</source>
      <translation>Alles auswählen</translation>
    </message>
    <message>
      <source>Copy &amp;Link Location</source>
      <translation>&amp;Link-Adresse kopieren</translation>
    </message>
  </context>
  <context>
    <name>QFileSystemModel</name>
    <message>
      <source>Kind</source>
      <translation>Art</translation>
    </message>
    <message>
      <source>Name</source>
      <translation>Name</translation>
    </message>
    <message>
      <source>Size</source>
      <translation>Größe</translation>
    </message>
    <message>
      <source>Type</source>
      <translation>Typ</translation>
    </message>
    <message>
      <source>My Computer</source>
      <translation>Mein Computer</translation>
    </message>
    <message>
      <source>Computer</source>
      <translation>Computer</translation>
    </message>
    <message>
      <source>Date Modified</source>
      <translation>Änderungsdatum</translation>
    </message>
  </context>
  <context>
    <name>QFontDialog</name>
    <message>
      <source>&amp;Font</source>
      <translation>&amp;Schriftart</translation>
    </message>
    <message>
      <source>&amp;Size</source>
      <translation>&amp;Größe</translation>
    </message>
    <message>
      <source>Sample</source>
      <translation>Beispiel</translation>
    </message>
    <message>
      <source>Font st&amp;yle</source>
      <translation>Schrifts&amp;til</translation>
    </message>
    <message>
      <source>Wr&amp;iting System</source>
      <translation>&amp;Schriftsystem</translation>
    </message>
    <message>
      <source>Select Font</source>
      <translation>Schriftart auswählen</translation>
    </message>
    <message>
      <source>&amp;Underline</source>
      <translation>&amp;Unterstrichen</translation>
    </message>
    <message>
      <source>Effects</source>
      <translation>Effekte</translation>
    </message>
    <message>
      <source>Stri&amp;keout</source>
      <translation>Durch&amp;gestrichen</translation>
    </message>
  </context>
  <context>
    <name>QColorDialog</name>
    <message>
      <source>&amp;Red:</source>
      <translation>&amp;Rot:</translation>
    </message>
    <message>
      <source>&amp;Sat:</source>
      <translation>&amp;Sättigung:</translation>
    </message>
    <message>
      <source>&amp;Val:</source>
      <translation>&amp;Helligkeit:</translation>
    </message>
    <message>
      <source>Hu&amp;e:</source>
      <translation>Farb&amp;ton:</translation>
    </message>
    <message>
      <source>&amp;HTML:</source>
      <translation>&amp;HTML:</translation>
    </message>
    <message>
      <source>Select Color</source>
      <translation>Farbauswahl</translation>
    </message>
    <message>
      <source>&amp;Add to Custom Colors</source>
      <translation>Zu benutzerdefinierten Farben &amp;hinzufügen</translation>
    </message>
    <message>
      <source>Bl&amp;ue:</source>
      <translation>Bla&amp;u:</translation>
    </message>
    <message>
      <source>&amp;Pick Screen Color</source>
      <translation>&amp;Farbe vom Bildschirm wählen</translation>
    </message>
    <message>
      <source>Cursor at %1, %2
Press ESC to cancel</source>
      <translation>Cursor bei %1, %2
Drücken Sie ESC, um abzubrechen</translation>
    </message>
    <message>
      <source>&amp;Green:</source>
      <translation>&amp;Grün:</translation>
    </message>
    <message>
      <source>&amp;Basic colors</source>
      <translation>Grundfar&amp;ben</translation>
    </message>
    <message>
      <source>&amp;Custom colors</source>
      <translation>&amp;Benutzerdefinierte Farben</translation>
    </message>
    <message>
      <source>A&amp;lpha channel:</source>
      <translation>A&amp;lphakanal:</translation>
    </message>
  </context>
  <context>
    <name>QMessageBox</name>
    <message>
      <source>Show Details...</source>
      <translation>Details einblenden...</translation>
    </message>
    <message>
      <source>About Qt</source>
      <translation>Über Qt</translation>
    </message>
    <message>
      <source>Hide Details...</source>
      <translation>Details ausblenden...</translation>
    </message>
    <message>
      <source>&lt;h3&gt;About Qt&lt;/h3&gt;&lt;p&gt;This program uses Qt version %1.&lt;/p&gt;</source>
      <translation>&lt;h3&gt;Über Qt&lt;/h3&gt;&lt;p&gt;Dieses Programm verwendet Qt Version %1.&lt;/p&gt;</translation>
    </message>
    <message>
      <source>&lt;p&gt;Qt is a C++ toolkit for cross-platform application development.&lt;/p&gt;&lt;p&gt;Qt provides single-source portability across all major desktop operating systems. It is also available for embedded Linux and other embedded and mobile operating systems.&lt;/p&gt;&lt;p&gt;Qt is available under multiple licensing options designed to accommodate the needs of our various users.&lt;/p&gt;&lt;p&gt;Qt licensed under our commercial license agreement is appropriate for development of proprietary/commercial software where you do not want to share any source code with third parties or otherwise cannot comply with the terms of GNU (L)GPL.&lt;/p&gt;&lt;p&gt;Qt licensed under GNU (L)GPL is appropriate for the development of Qt&amp;nbsp;applications provided you can comply with the terms and conditions of the respective licenses.&lt;/p&gt;&lt;p&gt;Please see &lt;a href="http://%2/"&gt;%2&lt;/a&gt; for an overview of Qt licensing.&lt;/p&gt;&lt;p&gt;Copyright (C) %1 The Qt Company Ltd and other contributors.&lt;/p&gt;&lt;p&gt;Qt and the Qt logo are trademarks of The Qt Company Ltd.&lt;/p&gt;&lt;p&gt;Qt is The Qt Company Ltd product developed as an open source project. See &lt;a href="http://%3/"&gt;%3&lt;/a&gt; for more information.&lt;/p&gt;</source>
      <translation>&lt;p&gt;Qt is a C++ toolkit for cross-platform application development.&lt;/p&gt;&lt;p&gt;Qt provides single-source portability across all major desktop operating systems. It is also available for embedded Linux and other embedded and mobile operating systems.&lt;/p&gt;&lt;p&gt;Qt is available under multiple licensing options designed to accommodate the needs of our various users.&lt;/p&gt;&lt;p&gt;Qt licensed under our commercial license agreement is appropriate for development of proprietary/commercial software where you do not want to share any source code with third parties or otherwise cannot comply with the terms of GNU (L)GPL.&lt;/p&gt;&lt;p&gt;Qt licensed under GNU (L)GPL is appropriate for the development of Qt&amp;nbsp;applications provided you can comply with the terms and conditions of the respective licenses.&lt;/p&gt;&lt;p&gt;Please see &lt;a href="http://%2/"&gt;%2&lt;/a&gt; for an overview of Qt licensing.&lt;/p&gt;&lt;p&gt;Copyright (C) %1 The Qt Company Ltd and other contributors.&lt;/p&gt;&lt;p&gt;Qt and the Qt logo are trademarks of The Qt Company Ltd.&lt;/p&gt;&lt;p&gt;Qt is The Qt Company Ltd product developed as an open source project. See &lt;a href="http://%3/"&gt;%3&lt;/a&gt; for more information.&lt;/p&gt;</translation>
    </message>
  </context>
  <context>
    <name>QAbstractSpinBox</name>
    <message>
      <source>Step &amp;down</source>
      <translation>&amp;Dekrementieren</translation>
    </message>
    <message>
      <source>&amp;Step up</source>
      <translation>&amp;Inkrementieren</translation>
    </message>
    <message>
      <source>&amp;Select All</source>
      <translation>&amp;Alles auswählen</translation>
    </message>
  </context>
  <context>
    <name>QInputDialog</name>
    <message>
      <source>Enter a value:</source>
      <translation>Geben Sie einen Wert ein:</translation>
    </message>
  </context>
</TS>
