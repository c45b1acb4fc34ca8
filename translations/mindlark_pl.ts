<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>HttpGetter</name>
    <message>
        <source>HTTP status %1</source>
        <translation>kod odpowiedzi HTTP %1</translation>
    </message>
</context>
</TS>
