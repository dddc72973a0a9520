<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>widget_impl</name>
    <message>
        <source>Nothing is there to list.</source>
        <translation>Hier gibt es nichts aufzulisten.</translation>
    </message>
    <message>
        <source>Save listing</source>
        <translation>Liste speichern</translation>
    </message>
    <message>
        <source>Listing...</source>
        <translation>Liste wird erstellt...</translation>
    </message>
    <message>
        <source>The listing was cancelled; nothing was written.</source>
        <translation>Die Liste wurde abgebrochen; nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>The listing could not be written to %1: %2</source>
        <translation>Die Liste konnte nicht nach %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The listing could not be made.</source>
        <translation>Die Liste konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Computing the hashes of %1...</source>
        <translation>Prüfsummen von %1 werden berechnet...</translation>
    </message>
    <message>
        <source>Compute hashes</source>
        <translation>Prüfsummen berechnen</translation>
    </message>
    <message>
        <source>The hashes could not be computed: %1</source>
        <translation>Die Prüfsummen konnten nicht berechnet werden: %1</translation>
    </message>
    <message numerus="yes">
        <source>The listing of %n rows was written to %1.</source>
        <translation>
            <numerusform>Die Liste mit %n Zeile wurde nach %1 geschrieben.</numerusform>
            <numerusform>Die Liste mit %n Zeilen wurde nach %1 geschrieben.</numerusform>
        </translation>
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
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Entering...</source>
        <translation>Wird geöffnet...</translation>
    </message>
    <message>
        <source>Rereading items...</source>
        <translation>Elemente werden neu eingelesen...</translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation>Wird exportiert...</translation>
    </message>
    <message>
        <source>Unable to enter the item.</source>
        <translation>Das Element kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Enter operation failed.</source>
        <translation>Das Öffnen ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Unable to get item's children.</source>
        <translation>Der Inhalt des Elements kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The reread operation failed.</source>
        <translation>Das erneute Einlesen ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Export operation failed.</source>
        <translation>Der Export ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>its name would lead outside the folder it belongs in</source>
        <translation>sein Name würde aus dem Ordner hinausführen, in den es gehört</translation>
    </message>
    <message>
        <source>was there already and was kept</source>
        <translation>war schon vorhanden und blieb erhalten</translation>
    </message>
    <message>
        <source>Extracting %1...</source>
        <translation>%1 wird extrahiert...</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>Refresh operation failed.</source>
        <translation>Das Aktualisieren ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>Find operation failed: %1.</source>
        <translation>Die Suche ist fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source>its window could not be loaded</source>
        <translation>ihr Fenster konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>a folder or file below could not be read</source>
        <translation>ein Ordner oder eine Datei darunter konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>The window to choose a file could not be shown: its form could not be loaded.</source>
        <translation>Das Fenster zur Auswahl einer Datei konnte nicht angezeigt werden: sein Formular konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>“%1” was not found again.</source>
        <translation>„%1“ wurde nicht wiedergefunden.</translation>
    </message>
    <message>
        <source>Finding...</source>
        <translation>Wird gesucht...</translation>
    </message>
    <message numerus="yes">
        <source>%Ln item(s) searched, %1 found</source>
        <translation>
            <numerusform>%Ln Eintrag durchsucht, %1 gefunden</numerusform>
            <numerusform>%Ln Einträge durchsucht, %1 gefunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped at the first %Ln name(s) that match “%1”.</source>
        <translation>
            <numerusform>Angehalten nach dem ersten Namen, der zu „%1“ passt.</numerusform>
            <numerusform>Angehalten nach den ersten %Ln Namen, die zu „%1“ passen.</numerusform>
        </translation>
    </message>
    <message>
        <source>No name matches “%1”.</source>
        <translation>Kein Name passt zu „%1“.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln name(s) match(es) “%1”.</source>
        <translation>
            <numerusform>%Ln Name passt zu „%1“.</numerusform>
            <numerusform>%Ln Namen passen zu „%1“.</numerusform>
        </translation>
    </message>
    <message>
        <source>Find in “%1”</source>
        <translation>Suchen in „%1“</translation>
    </message>
    <message>
        <source>Part of a name; * and ? as wildcards</source>
        <translation>Teil eines Namens; * und ? als Platzhalter</translation>
    </message>
    <message>
        <source>Search inside archives and disk images on the way</source>
        <translation>Auch in Archiven und Datenträgerabbildern auf dem Weg suchen</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Found in “%1”</source>
        <translation>Gefunden in „%1“</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Select a destination folder for the export operation</source>
        <translation>Zielordner für den Export auswählen</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>Kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Damaged: %1</source>
        <translation>Beschädigt: %1</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>no plug-in lists its contents</source>
        <translation>kein Plug-in zeigt seinen Inhalt</translation>
    </message>
    <message>
        <source>it is a symbolic link to %1, and a link cannot be entered</source>
        <translation>es ist eine symbolische Verknüpfung auf %1, und eine Verknüpfung kann nicht betreten werden</translation>
    </message>
    <message>
        <source>the plug-in failed without saying why</source>
        <translation>das Plug-in ist ohne Angabe eines Grundes gescheitert</translation>
    </message>
    <message numerus="yes">
        <source>Read %Ln item(s) of “%1” in %2 s</source>
        <translation>
            <numerusform>%Ln Element von „%1“ in %2 s gelesen</numerusform>
            <numerusform>%Ln Elemente von „%1“ in %2 s gelesen</numerusform>
        </translation>
    </message>
    <message>
        <source>The folder %1 could not be read and was written empty. The log says why.</source>
        <translation>Der Ordner %1 konnte nicht gelesen werden und wurde leer geschrieben. Das Protokoll nennt den Grund.</translation>
    </message>
    <message>
        <source>%1 folders could not be read and were written empty, %2 among them. The log says why.</source>
        <translation>%1 Ordner konnten nicht gelesen werden und wurden leer geschrieben, darunter %2. Das Protokoll nennt den Grund.</translation>
    </message>
    <message>
        <source>Left out, because their names would lead outside the folder they belong in: %1</source>
        <translation>Ausgelassen, weil ihre Namen aus dem Ordner hinausführen würden, in den sie gehören: %1</translation>
    </message>
    <message>
        <source>These files were left by an export that did not end and could not be removed: %1</source>
        <translation>Diese Dateien stammen von einem Export, der nicht zu Ende kam, und konnten nicht entfernt werden: %1</translation>
    </message>
    <message>
        <source>The folder %1 cannot be exported into %2: that is the folder itself or one of its own subfolders, so the export would never end. Nothing was written.</source>
        <translation>Der Ordner %1 kann nicht nach %2 exportiert werden: Das ist der Ordner selbst oder einer seiner Unterordner, der Export käme nie zu Ende. Es wurde nichts geschrieben.</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weiterer</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: one of its entries cannot be shown.</source>
        <translation>%1: einer seiner Einträge kann nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>%1: the rest of its contents could not be searched.</source>
        <translation>%1: der Rest seines Inhalts konnte nicht durchsucht werden.</translation>
    </message>
    <message>
        <source>%1: its contents could not be searched.</source>
        <translation>%1: sein Inhalt konnte nicht durchsucht werden.</translation>
    </message>
    <message>
        <source>another operation of the explorer is still running</source>
        <translation>ein anderer Vorgang des Explorers läuft noch</translation>
    </message>
    <message>
        <source>the opening was cancelled</source>
        <translation>das Öffnen wurde abgebrochen</translation>
    </message>
    <message>
        <source>a file or folder on the way could not be read</source>
        <translation>eine Datei oder ein Ordner auf dem Weg konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>access denied (a read-only file, a folder in its place, or no permission)</source>
        <translation>Zugriff verweigert (eine schreibgeschützte Datei, ein Ordner an ihrer Stelle oder keine Berechtigung)</translation>
    </message>
    <message>
        <source>the device is read-only</source>
        <translation>der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the folder is not there (any more)</source>
        <translation>der Ordner ist nicht (mehr) vorhanden</translation>
    </message>
    <message>
        <source>a symbolic link is in its place, which is not followed</source>
        <translation>an ihrer Stelle steht eine symbolische Verknüpfung, der nicht gefolgt wird</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>der Name ist zu lang</translation>
    </message>
    <message>
        <source>the file is too large for this file system</source>
        <translation>die Datei ist zu groß für dieses Dateisystem</translation>
    </message>
    <message>
        <source>the device reported an input/output error</source>
        <translation>der Datenträger meldete einen Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>the system reported error %1</source>
        <translation>das System meldete den Fehler %1</translation>
    </message>
    <message>
        <source>its contents could not be listed</source>
        <translation>sein Inhalt konnte nicht aufgelistet werden</translation>
    </message>
    <message>
        <source>its modification time is malformed</source>
        <translation>seine Änderungszeit ist fehlerhaft</translation>
    </message>
    <message>
        <source>its data could not be read from the source</source>
        <translation>ihre Daten konnten nicht aus der Quelle gelesen werden</translation>
    </message>
    <message>
        <source>it could not be written: %1</source>
        <translation>sie konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>it could not be written</source>
        <translation>sie konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>its size is not known</source>
        <translation>ihre Größe ist nicht bekannt</translation>
    </message>
    <message>
        <source>the folder could not be made (a file or a link is in its place)</source>
        <translation>der Ordner konnte nicht angelegt werden (eine Datei oder Verknüpfung steht an seiner Stelle)</translation>
    </message>
    <message>
        <source>an unexpected failure, described in the log</source>
        <translation>ein unerwarteter Fehler, im Protokoll beschrieben</translation>
    </message>
    <message>
        <source>Not asked, as nobody is there to answer: “%1”: %2</source>
        <translation>Nicht gefragt, da niemand antworten kann: „%1“: %2</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Finding what lies at offset %1...</source>
        <translation>Wird gesucht, was bei Offset %1 liegt...</translation>
    </message>
    <message>
        <source>Offset %1 lies in the slack space of “%2”: past the end of its data, in the last block it occupies.</source>
        <translation>Offset %1 liegt im Slack-Bereich von „%2“: hinter dem Ende seiner Daten, im letzten Block, den es belegt.</translation>
    </message>
    <message>
        <source>Offset %1 lies in unallocated space of “%2”.</source>
        <translation>Offset %1 liegt in nicht zugewiesenem Bereich von „%2“.</translation>
    </message>
    <message>
        <source>Offset %1 lies in unallocated space.</source>
        <translation>Offset %1 liegt in nicht zugewiesenem Bereich.</translation>
    </message>
    <message>
        <source>Offset %1 lies in the structures of the file system in “%2”, not in a file.</source>
        <translation>Offset %1 liegt in den Verwaltungsstrukturen des Dateisystems in „%2“, nicht in einer Datei.</translation>
    </message>
    <message>
        <source>Offset %1 lies in a partition table or in another structure outside the partitions.</source>
        <translation>Offset %1 liegt in einer Partitionstabelle oder einer anderen Struktur außerhalb der Partitionen.</translation>
    </message>
    <message>
        <source>Offset %1 lies past the end of “%2”: nothing is stored there.</source>
        <translation>Offset %1 liegt hinter dem Ende von „%2“: Dort ist nichts gespeichert.</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>In &amp;Anwendung öffnen</translation>
    </message>
    <message>
        <source>Open operation failed.</source>
        <translation>Das Öffnen in einer Anwendung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>No application opens %1</source>
        <translation>Keine Anwendung öffnet %1</translation>
    </message>
    <message>
        <source>The item has no content to read.</source>
        <translation>Das Element hat keinen lesbaren Inhalt.</translation>
    </message>
    <message>
        <source>The content has no known size.</source>
        <translation>Die Größe des Inhalts ist unbekannt.</translation>
    </message>
    <message>
        <source>The plug-in could not read the content.</source>
        <translation>Das Plug-in konnte den Inhalt nicht lesen.</translation>
    </message>
    <message>
        <source>The plug-ins said:</source>
        <translation>Die Plug-ins meldeten:</translation>
    </message>
    <message>
        <source>%1 could not be opened.</source>
        <translation>%1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>No plug-in that opens files is loaded, so %1 cannot be opened.</source>
        <translation>Es ist kein Plug-in geladen, das Dateien öffnet; %1 kann daher nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>No plug-in recognises %1 as something it can open (asked: %2).</source>
        <translation>Kein Plug-in erkennt %1 als etwas, das es öffnen kann (gefragt: %2).</translation>
    </message>
    <message>
        <source>The contents of %1 could not be listed.</source>
        <translation>Der Inhalt von %1 konnte nicht aufgelistet werden.</translation>
    </message>
    <message numerus="yes">
        <source>Written so far: %n file(s), %1</source>
        <translation>
            <numerusform>Bisher geschrieben: %n Datei, %1</numerusform>
            <numerusform>Bisher geschrieben: %n Dateien, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s), %2 of %3</source>
        <translation>
            <numerusform>%1 von %n Datei, %2 von %3</numerusform>
            <numerusform>%1 von %n Dateien, %2 von %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>its digests could not be computed</source>
        <translation>seine Prüfsummen ließen sich nicht berechnen</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s)</source>
        <translation>
            <numerusform>%n Ordner</numerusform>
            <numerusform>%n Ordner</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) were there already and were kept as they were.</source>
        <translation>
            <numerusform>%n Datei war schon vorhanden und blieb, wie sie war.</numerusform>
            <numerusform>%n Dateien waren schon vorhanden und blieben, wie sie waren.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>Exported %1 (%2) to %3.</source>
        <translation>%1 (%2) nach %3 exportiert.</translation>
    </message>
    <message>
        <source>Show &amp;Folder</source>
        <translation>&amp;Ordner anzeigen</translation>
    </message>
    <message>
        <source>The rows cannot be dragged: no private folder could be made in %1 to export them into first.</source>
        <translation>Die Zeilen können nicht gezogen werden: In %1 ließ sich kein privater Ordner anlegen, in den sie zuerst exportiert würden.</translation>
    </message>
    <message>
        <source>The drag ended before its files were ready; nothing was dropped.</source>
        <translation>Das Ziehen endete, bevor seine Dateien bereit waren; es wurde nichts abgelegt.</translation>
    </message>
    <message>
        <source>The export was cancelled. What it wrote before stays in %3: %1 (%2).</source>
        <translation>Der Export wurde abgebrochen. Was er bis dahin schrieb, bleibt in %3: %1 (%2).</translation>
    </message>
    <message>
        <source>The export stopped early. What it wrote before stays in %3: %1 (%2).</source>
        <translation>Der Export endete vorzeitig. Was er bis dahin schrieb, bleibt in %3: %1 (%2).</translation>
    </message>
    <message>
        <source>Not exported:</source>
        <translation>Nicht exportiert:</translation>
    </message>
    <message numerus="yes">
        <source>and %n more (the log names every one)</source>
        <translation>
            <numerusform>und %n weiterer (das Protokoll nennt alle)</numerusform>
            <numerusform>und %n weitere (das Protokoll nennt alle)</numerusform>
        </translation>
    </message>
    <message>
        <source>Written under another name, because a file of this export had taken the name (or another file had appeared there): %1</source>
        <translation>Unter einem anderen Namen geschrieben, weil eine Datei dieses Exports den Namen schon trug (oder dort eine andere Datei erschienen war): %1</translation>
    </message>
    <message>
        <source>Names that began with &quot;/&quot; were written inside the folder without it: %1</source>
        <translation>Namen, die mit „/“ begannen, wurden ohne ihn in den Ordner geschrieben: %1</translation>
    </message>
    <message>
        <source>could not be read and was written empty</source>
        <translation>konnte nicht gelesen werden und wurde leer geschrieben</translation>
    </message>
    <message>
        <source>left out %1</source>
        <translation>ausgelassen: %1</translation>
    </message>
    <message>
        <source>written under another name: %1</source>
        <translation>unter einem anderen Namen geschrieben: %1</translation>
    </message>
    <message>
        <source>%1 as %2</source>
        <translation>%1 als %2</translation>
    </message>
    <message>
        <source>is the source itself, left as it was</source>
        <translation>ist die Quelle selbst und blieb, wie sie war</translation>
    </message>
    <message>
        <source>not followed, because it is the destination folder, one that holds it, or a folder this export wrote</source>
        <translation>nicht verfolgt, weil es der Zielordner ist, ein Ordner über ihm oder ein Ordner, den dieser Export schrieb</translation>
    </message>
    <message>
        <source>a device, FIFO or socket, which has no data to export</source>
        <translation>ein Gerät, eine FIFO oder ein Socket, ohne Daten zum Exportieren</translation>
    </message>
    <message>
        <source>it has no data that could be exported</source>
        <translation>es hat keine Daten, die exportiert werden könnten</translation>
    </message>
    <message>
        <source>the name is too long for the target folder's file system</source>
        <translation>der Name ist für das Dateisystem des Zielordners zu lang</translation>
    </message>
    <message>
        <source>a file is in its place</source>
        <translation>an seiner Stelle liegt eine Datei</translation>
    </message>
    <message>
        <source>&amp;Verify image</source>
        <translation>Abbild &amp;prüfen</translation>
    </message>
    <message>
        <source>Verify image</source>
        <translation>Abbild prüfen</translation>
    </message>
    <message>
        <source>No disk image holds the current row.</source>
        <translation>Kein Datenträgerabbild enthält die aktuelle Zeile.</translation>
    </message>
    <message>
        <source>The explorer is busy.</source>
        <translation>Der Explorer ist beschäftigt.</translation>
    </message>
    <message>
        <source>The verify of the image was cancelled.</source>
        <translation>Die Prüfung des Abbilds wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The verify of the image failed.</source>
        <translation>Die Prüfung des Abbilds ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>No disk image holds “%1”.</source>
        <translation>Kein Datenträgerabbild enthält „%1“.</translation>
    </message>
    <message>
        <source>Verifying the image's media...</source>
        <translation>Das Medium des Abbilds wird geprüft...</translation>
    </message>
    <message>
        <source>Accessed</source>
        <translation>Letzter Zugriff</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Status geändert</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Eigentümer</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>Write a manifest with hashes</source>
        <translation>Ein Manifest mit Prüfsummen schreiben</translation>
    </message>
    <message>
        <source>The manifest is in %1.</source>
        <translation>Das Manifest steht in %1.</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>The manifest could not be written.</source>
        <translation>Das Manifest ließ sich nicht schreiben.</translation>
    </message>
    <message>
        <source>its name would lead out of its folder</source>
        <translation>sein Name würde aus seinem Ordner hinausführen</translation>
    </message>
    <message>
        <source>a file of that name was there and was kept</source>
        <translation>eine Datei dieses Namens war schon da und wurde behalten</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Quarvel</source>
        <translation>Quarvel</translation>
    </message>
    <message>
        <source>Are you sure you want to overwrite this file?</source>
        <translation>Soll diese Datei wirklich überschrieben werden?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Überschreiben</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>Übers&amp;pringen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>modified %1</source>
        <translation>geändert %1</translation>
    </message>
    <message>
        <source>no time of its own</source>
        <translation>ohne eigene Zeit</translation>
    </message>
    <message>
        <source>There now: %1</source>
        <translation>Vorhanden: %1</translation>
    </message>
    <message>
        <source>Replaced by: %1</source>
        <translation>Ersetzt durch: %1</translation>
    </message>
    <message>
        <source>Skip it and go on with the rest, or cancel the export?</source>
        <translation>Überspringen und mit dem Rest fortfahren, oder den Export abbrechen?</translation>
    </message>
    <message>
        <source>Skip &amp;All</source>
        <translation>&amp;Alle überspringen</translation>
    </message>
</context>
<context>
    <name>browse_dlg</name>
    <message>
        <source>Select an item</source>
        <translation>Element auswählen</translation>
    </message>
    <message>
        <source>Browse (%1)</source>
        <translation>Durchsuchen (%1)</translation>
    </message>
</context>
<context>
    <name>qv_progr</name>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>qv_open</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>baselib</name>
    <message>
        <source>Do not ask again</source>
        <translation>Nicht mehr fragen</translation>
    </message>
    <message>
        <source>1 byte</source>
        <translation>1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
</context>
<context>
    <name>plugin_texts</name>
    <message>
        <source>The archive is damaged: %1 ends before its size</source>
        <translation>Das Archiv ist beschädigt: %1 bricht vor seinem Ende ab</translation>
    </message>
    <message>
        <source>The archive is damaged: %1 does not match its checksum</source>
        <translation>Das Archiv ist beschädigt: %1 stimmt nicht mit seiner Prüfsumme überein</translation>
    </message>
    <message>
        <source>The archive is damaged: %1 is longer than its size</source>
        <translation>Das Archiv ist beschädigt: %1 ist länger als angegeben</translation>
    </message>
    <message>
        <source>The archive is damaged: %1 is corrupt</source>
        <translation>Das Archiv ist beschädigt: %1 ist fehlerhaft</translation>
    </message>
    <message>
        <source>Unallocated %1-%2 (%3)</source>
        <translation>Nicht zugeordnet %1-%2 (%3)</translation>
    </message>
    <message>
        <source>%1 partition (%2)</source>
        <translation>%1 Partition (%2)</translation>
    </message>
    <message>
        <source>Encrypted archive</source>
        <translation>Verschlüsseltes Archiv</translation>
    </message>
    <message>
        <source>Wrong password. Password for %1:</source>
        <translation>Falsches Passwort. Passwort für %1:</translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation>Passwort für %1:</translation>
    </message>
    <message>
        <source>%1 is an encrypted %2 archive. This format cannot be decrypted here: its encrypted entries cannot be read.</source>
        <translation>%1 ist ein verschlüsseltes %2-Archiv. Dieses Format kann hier nicht entschlüsselt werden: Seine verschlüsselten Einträge können nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>media_verify</name>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>The image's media has no size: its stored %1 cannot be checked.</source>
        <translation>Das Medium des Abbilds hat keine Größe: Sein gespeicherter %1-Wert lässt sich nicht prüfen.</translation>
    </message>
    <message>
        <source>The verify of the image was cancelled.</source>
        <translation>Die Prüfung des Abbilds wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The image's media cannot be read at bytes %1 to %2: its stored %3 cannot be checked.</source>
        <translation>Das Medium des Abbilds lässt sich bei den Bytes %1 bis %2 nicht lesen: Sein gespeicherter %3-Wert lässt sich nicht prüfen.</translation>
    </message>
    <message>
        <source>This image stores no hash of its media.</source>
        <translation>Dieses Abbild speichert keinen Hashwert seines Mediums.</translation>
    </message>
    <message>
        <source>The image's media cannot be read: its stored %1 cannot be checked.</source>
        <translation>Das Medium des Abbilds lässt sich nicht lesen: Sein gespeicherter %1-Wert lässt sich nicht prüfen.</translation>
    </message>
    <message>
        <source>The image's stored %1 does not match its media: stored %2, computed %3.</source>
        <translation>Der gespeicherte %1-Wert des Abbilds passt nicht zu seinem Medium: gespeichert %2, berechnet %3.</translation>
    </message>
    <message>
        <source>The image's stored %1 matches its media.</source>
        <translation>Der gespeicherte %1-Wert des Abbilds passt zu seinem Medium.</translation>
    </message>
    <message>
        <source>The image's stored %1 match its media.</source>
        <translation>Die gespeicherten %1-Werte des Abbilds passen zu seinem Medium.</translation>
    </message>
</context>
</TS>