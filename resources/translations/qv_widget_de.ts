<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>widget_impl</name>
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
        <source>Select a destination folder for the export operation</source>
        <translation>Zielordner für den Export auswählen</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>Kann nicht gelesen werden: %1</translation>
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
        <source>the plug-in failed without saying why</source>
        <translation>das Plug-in ist ohne Angabe eines Grundes gescheitert</translation>
    </message>
    <message>
        <source>Read 1 item of “%1” in %2 s</source>
        <translation>1 Element von „%1“ in %2 s gelesen</translation>
    </message>
    <message>
        <source>Read %1 items of “%2” in %3 s</source>
        <translation>%1 Elemente von „%2“ in %3 s gelesen</translation>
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
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Quarvel</source>
        <translation>Quarvel</translation>
    </message>
    <message>
        <source>Are you shure you want to overwrite this file?</source>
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
</TS>
