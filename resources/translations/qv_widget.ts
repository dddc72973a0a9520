<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English plural forms of the texts that show a count; every other text is shown as
     written. Loaded for any language that has no translation of its own. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>widget_impl</name>
    <message numerus="yes">
        <source>%Ln item(s) searched, %1 found</source>
        <translation>
            <numerusform>%Ln item searched, %1 found</numerusform>
            <numerusform>%Ln items searched, %1 found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped at the first %Ln name(s) that match “%1”.</source>
        <translation>
            <numerusform>Stopped at the first name that matches “%1”.</numerusform>
            <numerusform>Stopped at the first %Ln names that match “%1”.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln name(s) match(es) “%1”.</source>
        <translation>
            <numerusform>%Ln name matches “%1”.</numerusform>
            <numerusform>%Ln names match “%1”.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Read %Ln item(s) of “%1” in %2 s</source>
        <translation>
            <numerusform>Read %Ln item of “%1” in %2 s</numerusform>
            <numerusform>Read %Ln items of “%1” in %2 s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Written so far: %n file(s), %1</source>
        <translation>
            <numerusform>Written so far: %n file, %1</numerusform>
            <numerusform>Written so far: %n files, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s), %2 of %3</source>
        <translation>
            <numerusform>%1 of %n file, %2 of %3</numerusform>
            <numerusform>%1 of %n files, %2 of %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s)</source>
        <translation>
            <numerusform>%n folder</numerusform>
            <numerusform>%n folders</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) were there already and were kept as they were.</source>
        <translation>
            <numerusform>%n file was there already and was kept as it was.</numerusform>
            <numerusform>%n files were there already and were kept as they were.</numerusform>
        </translation>
    </message>
</context>
</TS>
