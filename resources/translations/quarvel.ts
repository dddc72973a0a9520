<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English plural forms of the texts that show a count; every other text is shown as
     written. Loaded for any language that has no translation of its own. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>filter_bar</name>
    <message numerus="yes">
        <source>%1 of %Ln row(s) match(es)</source>
        <translation>
            <numerusform>%1 of %Ln row matches</numerusform>
            <numerusform>%1 of %Ln rows match</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>manifest_check</name>
    <message numerus="yes">
        <source>Files checked: %1; %n do(es) not match the manifest.</source>
        <translation>
            <numerusform>Files checked: %1; %n does not match the manifest.</numerusform>
            <numerusform>Files checked: %1; %n do not match the manifest.</numerusform>
        </translation>
    </message>
</context>
</TS>
