<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>command_line</name>
    <message>
        <source>With --jump: write into FILE the listing of every row below PATH (the rows that --print-tree --recursive PATH prints) as the CSV file of an export&apos;s manifest, with the same header lines and columns and the digest columns empty, without exporting anything, then quit. Shows no window. Exit status 0 when the listing was written, 2 when not.</source>
        <translation>Mit --jump: die Liste aller Zeilen unter PFAD (der Zeilen, die --print-tree --recursive PFAD ausgibt) als CSV-Datei eines Export-Manifests in DATEI schreiben, mit denselben Kopfzeilen und Spalten und leeren Prüfsummenspalten, ohne etwas zu exportieren, dann beenden. Zeigt kein Fenster. Exit-Status 0, wenn die Liste geschrieben wurde, sonst 2.</translation>
    </message>
    <message>
        <source>--hashes needs --list-csv.</source>
        <translation>--hashes braucht --list-csv.</translation>
    </message>
    <message>
        <source>--list-csv needs --jump: it lists what lies below PATH.</source>
        <translation>--list-csv braucht --jump: es listet auf, was unter PFAD liegt.</translation>
    </message>
    <message>
        <source>--list-csv goes with --jump and --hashes only.</source>
        <translation>--list-csv geht nur mit --jump und --hashes.</translation>
    </message>
    <message>
        <source>With --list-csv: read every file and fill in its MD5, SHA-1 and SHA-256.</source>
        <translation>Mit --list-csv: jede Datei lesen und ihre MD5-, SHA-1- und SHA-256-Prüfsumme eintragen.</translation>
    </message>
    <message>
        <source>Browses storage objects through the Quarvel explorer.</source>
        <translation>Durchsucht Speicherobjekte mit dem Quarvel-Explorer.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>[FILE...]</source>
        <translation>[DATEI...]</translation>
    </message>
    <message>
        <source>A local file or folder to open: the tree goes to it, and a file is entered.</source>
        <translation>Eine lokale Datei oder ein lokaler Ordner zum Öffnen: Der Baum springt dorthin, eine Datei wird betreten.</translation>
    </message>
    <message>
        <source>Open the tree along PATH and select its row.</source>
        <translation>Den Baum entlang PFAD öffnen und dessen Zeile auswählen.</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PFAD</translation>
    </message>
    <message>
        <source>With --jump: show the row's contents as the tree.</source>
        <translation>Mit --jump: den Inhalt der Zeile als ganzen Baum zeigen.</translation>
    </message>
    <message>
        <source>Select the row at OFFSET of storage space SPACE (decimal or 0x hexadecimal).</source>
        <translation>Die Zeile an Position OFFSET im Speicherbereich BEREICH auswählen (dezimal oder hexadezimal mit 0x).</translation>
    </message>
    <message>
        <source>SPACE:OFFSET</source>
        <translation>BEREICH:OFFSET</translation>
    </message>
    <message>
        <source>Show every line of the log, routine ones too, and copy it to standard error.</source>
        <translation>Jede Zeile des Protokolls zeigen, auch die routinemäßigen, und es auf die Standardfehlerausgabe kopieren.</translation>
    </message>
    <message>
        <source>After --jump, the files and --select, print their outcome, the selected rows and the top-level rows to standard output (tab-separated), then quit. Needs no display and shows no dialog: a question gets its default answer, which standard error names.</source>
        <translation>Nach --jump, den Dateien und --select deren Ergebnis, die ausgewählten Zeilen und die Zeilen der obersten Ebene auf die Standardausgabe schreiben (durch Tabulatoren getrennt) und beenden. Braucht keine Anzeige und zeigt keinen Dialog: eine Frage erhält ihre Standardantwort, die die Standardfehlerausgabe nennt.</translation>
    </message>
    <message>
        <source>With --print-tree: print every row below PATH (a local path, or one that leads into archives and images as --jump takes it), its folders read to their ends, instead of the tree: first "jump" and "found" or "not found", then one line per row, "entry" and these fields, tab-separated: the path below PATH, "folder" or "file", the size in bytes, the modified, accessed, changed and created times in UTC with nanoseconds, the mode as ls shows it, the user and group ids, the entry's number in its file system and its sequence, the state (deleted, encrypted, link) and a link's target. A value the source does not keep is empty; a backslash, tab, line break or other control character in a text is written as an escape (\\, \t, \n, \r, \xHH).</source>
        <translation>Mit --print-tree: statt des Baums jede Zeile unterhalb von PFAD ausgeben (ein lokaler Pfad oder einer, der wie bei --jump in Archive und Abbilder führt), ihre Ordner bis zum Ende gelesen: zuerst "jump" und "found" oder "not found", dann eine Zeile je Eintrag, "entry" und diese Felder, durch Tabulatoren getrennt: der Pfad unterhalb von PFAD, "folder" oder "file", die Größe in Bytes, die Zeiten der Änderung, des Zugriffs, der Statusänderung und der Erstellung in UTC mit Nanosekunden, die Rechte, wie ls sie zeigt, die Benutzer- und Gruppennummer, die Nummer des Eintrags in seinem Dateisystem und seine Sequenznummer, der Zustand (deleted, encrypted, link) und das Ziel einer Verknüpfung. Ein Wert, den die Quelle nicht speichert, bleibt leer; ein Backslash, Tabulator, Zeilenumbruch oder anderes Steuerzeichen in einem Text wird als Escape-Folge geschrieben (\\, \t, \n, \r, \xHH).</translation>
    </message>
    <message>
        <source>--enter needs --jump.</source>
        <translation>--enter braucht --jump.</translation>
    </message>
    <message>
        <source>Not a position (SPACE:OFFSET): %1</source>
        <translation>Keine Position (BEREICH:OFFSET): %1</translation>
    </message>
    <message>
        <source>With --jump: export the row that PATH names into the existing folder DIR (a folder as DIR/name with its contents; with --enter, everything inside it) as the context menu&apos;s Export does, then quit. Shows no window or dialog. The summary goes to standard output, each file left out with its reason to standard error. Exit status 0 when everything was written, 1 when something was left out or failed, 2 when nothing could be done.</source>
        <translation>Mit --jump: die Zeile, die PFAD nennt, in den vorhandenen Ordner ORDNER exportieren (einen Ordner als ORDNER/Name mit seinem Inhalt; mit --enter alles darin), wie es „Exportieren“ im Kontextmenü tut, und beenden. Zeigt weder Fenster noch Dialog. Die Zusammenfassung geht auf die Standardausgabe, jede ausgelassene Datei mit ihrem Grund auf die Standardfehlerausgabe. Rückgabewert 0, wenn alles geschrieben wurde, 1, wenn etwas ausgelassen wurde oder fehlschlug, 2, wenn nichts getan werden konnte.</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>ORDNER</translation>
    </message>
    <message>
        <source>With --export: replace files that are already there; without it they are kept and named as left out.</source>
        <translation>Mit --export: schon vorhandene Dateien ersetzen; ohne diese Option bleiben sie erhalten und werden als ausgelassen genannt.</translation>
    </message>
    <message>
        <source>With --export: answer the password prompts of encrypted archives and volumes with the first line of FILE; without it they are cancelled and the files named as left out.</source>
        <translation>Mit --export: die Passwortabfragen verschlüsselter Archive und Datenträger mit der ersten Zeile von DATEI beantworten; ohne diese Option werden sie abgebrochen und die Dateien als ausgelassen genannt.</translation>
    </message>
    <message>
        <source>--overwrite, --password-file and --manifest need --export.</source>
        <translation>--overwrite, --password-file und --manifest brauchen --export.</translation>
    </message>
    <message>
        <source>--export needs --jump: it exports what PATH names.</source>
        <translation>--export braucht --jump: es exportiert, was PFAD nennt.</translation>
    </message>
    <message>
        <source>--export goes with --jump and --enter only, not with FILE, --select or --print-tree.</source>
        <translation>--export geht nur mit --jump und --enter, nicht mit DATEI, --select oder --print-tree.</translation>
    </message>
    <message>
        <source>Read the whole media of the disk image that PATH names (an EWF set, say, or a row inside it) and compare it with the hashes that the image stores of it, then quit. Shows no window. What the image says of itself goes to standard output, one "name&lt;TAB&gt;value" a line, then the result in words. Exit status 0 when every stored hash matches, 1 when one does not, 2 when it cannot tell (no stored hash, the media unreadable).</source>
        <translation>Das ganze Medium des Datenträgerabbilds lesen, das PATH nennt (etwa eines EWF-Satzes oder einer Zeile darin), mit den Hashwerten vergleichen, die das Abbild davon speichert, und dann beenden. Zeigt kein Fenster. Was das Abbild über sich sagt, geht auf die Standardausgabe, eine Zeile "Name&lt;TAB&gt;Wert" je Angabe, danach das Ergebnis in Worten. Exit-Status 0, wenn jeder gespeicherte Hashwert passt, 1, wenn einer nicht passt, 2, wenn es sich nicht sagen lässt (kein gespeicherter Hashwert, das Medium nicht lesbar).</translation>
    </message>
    <message>
        <source>--verify-image goes alone, without FILE, --jump, --select, --print-tree or --export.</source>
        <translation>--verify-image steht allein, ohne DATEI, --jump, --select, --print-tree oder --export.</translation>
    </message>
    <message>
        <source>--recursive needs --print-tree.</source>
        <translation>--recursive braucht --print-tree.</translation>
    </message>
    <message>
        <source>--recursive names its own PATH: not with --jump, FILE or --select.</source>
        <translation>--recursive nennt seinen eigenen PFAD: nicht mit --jump, DATEI oder --select.</translation>
    </message>
    <message>
        <source>--verify goes alone: it only checks the files of a manifest.</source>
        <translation>--verify steht allein: es prüft nur die Dateien eines Manifests.</translation>
    </message>
    <message>
        <source>With --export: also write the export&apos;s manifest into DIR, quarvel-manifest-&lt;UTC time&gt;.sha256 (for sha256sum -c there) and quarvel-manifest-&lt;UTC time&gt;.csv (each file and folder with its source, times, ids, extents and MD5, SHA-1 and SHA-256).</source>
        <translation>Mit --export: auch das Manifest des Exports in ORDNER schreiben, quarvel-manifest-&lt;UTC-Zeit&gt;.sha256 (für sha256sum -c dort) und quarvel-manifest-&lt;UTC-Zeit&gt;.csv (jede Datei und jeder Ordner mit Quelle, Zeiten, IDs, Extents und MD5, SHA-1 und SHA-256).</translation>
    </message>
    <message>
        <source>Read again every file that the export&apos;s manifest MANIFEST.csv names with digests, beside the manifest, and compare its MD5, SHA-1 and SHA-256. Each missing or changed file goes to standard error. Exit status 0 when all match, 1 when one does not, 2 when the manifest cannot be read.</source>
        <translation>Jede Datei, die das Manifest MANIFEST.csv eines Exports mit Prüfsummen nennt, neben dem Manifest erneut lesen und ihre MD5, SHA-1 und SHA-256 vergleichen. Jede fehlende oder geänderte Datei geht auf die Standardfehlerausgabe. Exit-Status 0, wenn alle übereinstimmen, 1, wenn eine nicht übereinstimmt, 2, wenn das Manifest nicht gelesen werden kann.</translation>
    </message>
    <message>
        <source>MANIFEST.csv</source>
        <translation>MANIFEST.csv</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Quarvel</source>
        <translation>Quarvel</translation>
    </message>
    <message>
        <source>The explorer library %1 is missing.</source>
        <translation>Die Explorer-Bibliothek %1 fehlt.</translation>
    </message>
    <message>
        <source>Cannot load the explorer library: %1</source>
        <translation>Die Explorer-Bibliothek kann nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>The explorer library %1 has no create_widget.</source>
        <translation>Die Explorer-Bibliothek %1 enthält kein create_widget.</translation>
    </message>
</context>
<context>
    <name>log_pane</name>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>… repeated once</source>
        <translation>… einmal wiederholt</translation>
    </message>
    <message>
        <source>… repeated %1 times</source>
        <translation>… %1-mal wiederholt</translation>
    </message>
</context>
<context>
    <name>main_window</name>
    <message>
        <source>Save &amp;listing as...</source>
        <translation>&amp;Liste speichern unter...</translation>
    </message>
    <message>
        <source>Save listing as</source>
        <translation>Liste speichern unter</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Add MD5, SHA-1 and SHA-256 (reads every file)</source>
        <translation>MD5, SHA-1 und SHA-256 hinzufügen (liest jede Datei)</translation>
    </message>
    <message>
        <source>This explorer cannot save listings.</source>
        <translation>Dieser Explorer kann keine Listen speichern.</translation>
    </message>
    <message>
        <source>Save listing</source>
        <translation>Liste speichern</translation>
    </message>
    <message>
        <source>The explorer could not be created (create_widget failed).</source>
        <translation>Der Explorer konnte nicht erstellt werden (create_widget ist fehlgeschlagen).</translation>
    </message>
    <message>
        <source>Path not found: %1</source>
        <translation>Pfad nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 wird geöffnet...</translation>
    </message>
    <message>
        <source>%1 – Quarvel</source>
        <translation>%1 – Quarvel</translation>
    </message>
    <message>
        <source>Contents of %1</source>
        <translation>Inhalt von %1</translation>
    </message>
    <message>
        <source>At %1</source>
        <translation>Ort: %1</translation>
    </message>
    <message>
        <source>Quarvel</source>
        <translation>Quarvel</translation>
    </message>
    <message>
        <source>space %1, offset %2 (0x%3)</source>
        <translation>Speicherbereich %1, Offset %2 (0x%3)</translation>
    </message>
    <message>
        <source>Selected the row at %1</source>
        <translation>Zeile bei %1 ausgewählt</translation>
    </message>
    <message>
        <source>Nothing found at %1 in the rows read so far. Open or enter what holds the data, or check the space number.</source>
        <translation>Nichts gefunden bei %1 in den bisher gelesenen Zeilen. Öffnen oder betreten Sie, was die Daten enthält, oder prüfen Sie die Nummer des Speicherbereichs.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurückgesetzt</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>&amp;Go to path...</source>
        <translation>Zu &amp;Pfad gehen...</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Hoch</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Select at position...</source>
        <translation>An Position &amp;auswählen...</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>Zurü&amp;cksetzen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Verbose log</source>
        <translation>&amp;Ausführliches Protokoll</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>&amp;Filter...</source>
        <translation>&amp;Filtern...</translation>
    </message>
    <message>
        <source>The path %1 was not found.</source>
        <translation>Der Pfad %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The view stays as it was.</source>
        <translation>Die Ansicht bleibt, wie sie war.</translation>
    </message>
    <message>
        <source>The view shows the top of the tree again.</source>
        <translation>Die Ansicht zeigt wieder den Anfang des Baums.</translation>
    </message>
    <message>
        <source>Opening %1 was cancelled.</source>
        <translation>Das Öffnen von %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>%1 could not be opened: %2.</source>
        <translation>%1 konnte nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>Nothing to export: select rows that can be exported.</source>
        <translation>Nichts zu exportieren: Wählen Sie Zeilen aus, die exportiert werden können.</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Detailansicht</translation>
    </message>
</context>
<context>
    <name>path_dialog</name>
    <message>
        <source>&amp;Enter: show its contents as the whole tree</source>
        <translation>&amp;Betreten: den Inhalt als ganzen Baum zeigen</translation>
    </message>
    <message>
        <source>Go to path</source>
        <translation>Zu Pfad gehen</translation>
    </message>
    <message>
        <source>&amp;Path:</source>
        <translation>&amp;Pfad:</translation>
    </message>
    <message>
        <source>A relative path starts at %1; ~ is your home folder.</source>
        <translation>Ein relativer Pfad beginnt bei %1; ~ ist Ihr persönlicher Ordner.</translation>
    </message>
</context>
<context>
    <name>position_dialog</name>
    <message>
        <source>Select at position</source>
        <translation>An Position auswählen</translation>
    </message>
    <message>
        <source>decimal or 0x hexadecimal</source>
        <translation>dezimal oder hexadezimal mit 0x</translation>
    </message>
    <message>
        <source>A storage space is a numbered stretch of bytes that the plug-ins know, such as a disk image or a disk; the offset counts bytes from its start. The row whose data lies there is selected, among the rows read so far.</source>
        <translation>Ein Speicherbereich ist ein nummerierter Bytebereich, den die Plug-ins kennen, etwa ein Datenträgerabbild oder ein Datenträger; der Offset zählt Bytes ab seinem Anfang. Ausgewählt wird die Zeile, deren Daten dort liegen, unter den bisher gelesenen Zeilen.</translation>
    </message>
    <message>
        <source>No storage positions are known yet: enter a disk image first.</source>
        <translation>Noch sind keine Speicherpositionen bekannt: Betreten Sie zuerst ein Datenträgerabbild.</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>&amp;Space:</source>
        <translation>&amp;Speicherbereich:</translation>
    </message>
    <message>
        <source>&amp;Offset:</source>
        <translation>&amp;Offset:</translation>
    </message>
</context>
<context>
    <name>filter_bar</name>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Namensfilter:</translation>
    </message>
    <message>
        <source>Part of a name; * and ? as wildcards</source>
        <translation>Teil eines Namens; * und ? als Platzhalter</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %Ln row(s) match(es)</source>
        <translation>
            <numerusform>%1 von %Ln Zeile passt</numerusform>
            <numerusform>%1 von %Ln Zeilen passen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n found below the place shown</source>
        <translation>
            <numerusform>%n Treffer unterhalb des angezeigten Orts</numerusform>
            <numerusform>%n Treffer unterhalb des angezeigten Orts</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing below the place shown matches</source>
        <translation>Unterhalb des angezeigten Orts passt nichts</translation>
    </message>
    <message numerus="yes">
        <source>The first %n found; type more of the name for the rest</source>
        <translation>
            <numerusform>Die ersten %n Treffer; geben Sie mehr vom Namen ein, um den Rest zu finden</numerusform>
            <numerusform>Die ersten %n Treffer; geben Sie mehr vom Namen ein, um den Rest zu finden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Search stopped by other work, %n found; press Return to search again</source>
        <translation>
            <numerusform>Suche wegen anderer Arbeit angehalten, %n Treffer; mit der Eingabetaste erneut suchen</numerusform>
            <numerusform>Suche wegen anderer Arbeit angehalten, %n Treffer; mit der Eingabetaste erneut suchen</numerusform>
        </translation>
    </message>
    <message>
        <source>The place shown could not be searched</source>
        <translation>Der angezeigte Ort ließ sich nicht durchsuchen</translation>
    </message>
    <message numerus="yes">
        <source>Searching... %n found</source>
        <translation>
            <numerusform>Suche läuft... %n Treffer</numerusform>
            <numerusform>Suche läuft... %n Treffer</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>open_dialog</name>
    <message>
        <source>Open a file or folder</source>
        <translation>Datei oder Ordner öffnen</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Archives (*.zip *.jar *.apk *.7z *.rar *.tar *.tgz *.tbz *.tbz2 *.txz *.tzst *.gz *.bz2 *.xz *.lz *.lz4 *.lzma *.zst *.Z *.cpio *.ar *.deb *.rpm *.iso *.xar *.pkg *.cab *.lha *.lzh *.warc *.mtree)</source>
        <translation>Archive (*.zip *.jar *.apk *.7z *.rar *.tar *.tgz *.tbz *.tbz2 *.txz *.tzst *.gz *.bz2 *.xz *.lz *.lz4 *.lzma *.zst *.Z *.cpio *.ar *.deb *.rpm *.iso *.xar *.pkg *.cab *.lha *.lzh *.warc *.mtree)</translation>
    </message>
    <message>
        <source>Disk images (*.E01 *.Ex01 *.L01 *.raw *.dd *.img *.bin *.000 *.001 *.vmdk *.vhd *.vhdx *.qcow *.qcow2 *.luks *.iso *.dmg)</source>
        <translation>Datenträgerabbilder (*.E01 *.Ex01 *.L01 *.raw *.dd *.img *.bin *.000 *.001 *.vmdk *.vhd *.vhdx *.qcow *.qcow2 *.luks *.iso *.dmg)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>details_pane</name>
    <message>
        <source>Hashes:</source>
        <translation>Prüfsummen:</translation>
    </message>
    <message>
        <source>Compute &amp;hashes</source>
        <translation>&amp;Prüfsummen berechnen</translation>
    </message>
    <message>
        <source>Reads the file and shows its MD5, SHA-1 and SHA-256</source>
        <translation>Liest die Datei und zeigt ihre MD5-, SHA-1- und SHA-256-Prüfsumme</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Pfad:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Geändert:</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>State:</source>
        <translation>Zustand:</translation>
    </message>
    <message>
        <source>Stored at:</source>
        <translation>Gespeichert in:</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>In &amp;Anwendung öffnen</translation>
    </message>
    <message>
        <source>Opens a copy of the file with the application for its type (Ctrl+Return)</source>
        <translation>Öffnet eine Kopie der Datei mit der Anwendung für ihren Typ (Strg+Eingabe)</translation>
    </message>
    <message>
        <source>A folder has no preview.</source>
        <translation>Ein Ordner hat keine Vorschau.</translation>
    </message>
    <message>
        <source>The file is encrypted: Open it to read it with its password.</source>
        <translation>Die Datei ist verschlüsselt: Öffnen Sie sie in einer Anwendung, um sie mit ihrem Passwort zu lesen.</translation>
    </message>
    <message>
        <source>Reading...</source>
        <translation>Wird gelesen...</translation>
    </message>
    <message>
        <source>No preview.</source>
        <translation>Keine Vorschau.</translation>
    </message>
    <message>
        <source>Select a row to see its details.</source>
        <translation>Wählen Sie eine Zeile, um ihre Details zu sehen.</translation>
    </message>
    <message>
        <source>No preview: %1</source>
        <translation>Keine Vorschau: %1</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>Text, the first %1 KiB:</source>
        <translation>Text, die ersten %1 KiB:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Binary, the first %1 KiB:</source>
        <translation>Binärdaten, die ersten %1 KiB:</translation>
    </message>
    <message>
        <source>Binary:</source>
        <translation>Binärdaten:</translation>
    </message>
    <message>
        <source>Image:</source>
        <translation>Abbild:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>Letzter Zugriff:</translation>
    </message>
    <message>
        <source>Changed:</source>
        <translation>Status geändert:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Erstellt:</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Modus:</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Eigentümer:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>Kennung:</translation>
    </message>
    <message>
        <source>Link to:</source>
        <translation>Verweist auf:</translation>
    </message>
</context>
<context>
    <name>details_text</name>
    <message>
        <source>1 byte</source>
        <translation>1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>Verschlüsselt</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verweis</translation>
    </message>
    <message>
        <source>Damaged: %1</source>
        <translation>Beschädigt: %1</translation>
    </message>
    <message>
        <source>space %1: offset %2 (0x%3), %4</source>
        <translation>Speicherbereich %1: Offset %2 (0x%3), %4</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weiterer</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Stored MD5</source>
        <translation>Gespeicherter MD5-Wert</translation>
    </message>
    <message>
        <source>Stored SHA-1</source>
        <translation>Gespeicherter SHA-1-Wert</translation>
    </message>
    <message>
        <source>Case number</source>
        <translation>Fallnummer</translation>
    </message>
    <message>
        <source>Evidence number</source>
        <translation>Asservatennummer</translation>
    </message>
    <message>
        <source>Examiner</source>
        <translation>Untersucher</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Acquired</source>
        <translation>Gesichert am</translation>
    </message>
    <message>
        <source>Acquired with</source>
        <translation>Gesichert mit</translation>
    </message>
    <message>
        <source>Backing file</source>
        <translation>Basisdatei</translation>
    </message>
    <message>
        <source>Media size</source>
        <translation>Mediengröße</translation>
    </message>
    <message>
        <source>user %1, group %2</source>
        <translation>Benutzer %1, Gruppe %2</translation>
    </message>
    <message>
        <source>%1, sequence %2</source>
        <translation>%1, Folgenummer %2</translation>
    </message>
</context>
<context>
    <name>command_line_export</name>
    <message>
        <source>Path not found: %1</source>
        <translation>Pfad nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Nothing to export inside %1: it shows no rows that can be exported.</source>
        <translation>Nichts zu exportieren in %1: Es zeigt keine Zeilen, die sich exportieren lassen.</translation>
    </message>
    <message>
        <source>Nothing to export at %1: its row cannot be exported.</source>
        <translation>Nichts zu exportieren bei %1: Seine Zeile lässt sich nicht exportieren.</translation>
    </message>
    <message>
        <source>This explorer library cannot export from the command line.</source>
        <translation>Diese Explorer-Bibliothek kann nicht von der Befehlszeile aus exportieren.</translation>
    </message>
    <message>
        <source>The export folder %1 is not an existing folder.</source>
        <translation>Der Exportordner %1 ist kein vorhandener Ordner.</translation>
    </message>
    <message>
        <source>This explorer library cannot write a manifest.</source>
        <translation>Diese Explorer-Bibliothek kann kein Manifest schreiben.</translation>
    </message>
</context>
<context>
    <name>password_file</name>
    <message>
        <source>The password file %1 cannot be read: %2</source>
        <translation>Die Passwortdatei %1 lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>The password file %1 is too large to hold a password.</source>
        <translation>Die Passwortdatei %1 ist zu groß für ein Passwort.</translation>
    </message>
    <message>
        <source>The password file %1 holds no password on its first line.</source>
        <translation>Die Passwortdatei %1 enthält in ihrer ersten Zeile kein Passwort.</translation>
    </message>
</context>
<context>
    <name>command_line_verify</name>
    <message>
        <source>This explorer library cannot verify images.</source>
        <translation>Diese Explorer-Bibliothek kann keine Abbilder prüfen.</translation>
    </message>
    <message>
        <source>Path not found: %1</source>
        <translation>Pfad nicht gefunden: %1</translation>
    </message>
</context>
<context>
    <name>column_menu</name>
    <message>
        <source>&amp;Columns</source>
        <translation>&amp;Spalten</translation>
    </message>
    <message>
        <source>&amp;Accessed</source>
        <translation>&amp;Letzter Zugriff</translation>
    </message>
    <message>
        <source>C&amp;hanged</source>
        <translation>&amp;Status geändert</translation>
    </message>
    <message>
        <source>C&amp;reated</source>
        <translation>&amp;Erstellt</translation>
    </message>
    <message>
        <source>&amp;Mode</source>
        <translation>&amp;Modus</translation>
    </message>
    <message>
        <source>&amp;Owner</source>
        <translation>&amp;Eigentümer</translation>
    </message>
    <message>
        <source>&amp;ID</source>
        <translation>&amp;Kennung</translation>
    </message>
</context>
<context>
    <name>manifest_check</name>
    <message>
        <source>refused (it lies outside the manifest&apos;s folder)</source>
        <translation>abgelehnt (liegt außerhalb des Ordners des Manifests)</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>fehlt</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>lässt sich nicht lesen (%1)</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>changed (%1 is %2, the manifest has %3)</source>
        <translation>geändert (%1 ist %2, das Manifest hat %3)</translation>
    </message>
    <message>
        <source>%1 is no manifest that can be read.</source>
        <translation>%1 ist kein lesbares Manifest.</translation>
    </message>
    <message>
        <source>Files checked: %1; all match the manifest.</source>
        <translation>Geprüfte Dateien: %1; alle stimmen mit dem Manifest überein.</translation>
    </message>
    <message numerus="yes">
        <source>Files checked: %1; %n do(es) not match the manifest.</source>
        <translation>
            <numerusform>Geprüfte Dateien: %1; %n stimmt nicht mit dem Manifest überein.</numerusform>
            <numerusform>Geprüfte Dateien: %1; %n stimmen nicht mit dem Manifest überein.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>command_line_listing</name>
    <message>
        <source>This explorer library cannot write listings.</source>
        <translation>Diese Explorer-Bibliothek kann keine Listen schreiben.</translation>
    </message>
    <message>
        <source>Path not found: %1</source>
        <translation>Pfad nicht gefunden: %1</translation>
    </message>
</context>
</TS>
