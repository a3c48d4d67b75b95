# The Java classes of constants generated from the client's declarations: the prefix of the
# constants' names in client/*.h, the class in com.tarvex.zephra, and what its constants are.
set(JKRP_CONSTANT_CLASSES
  "ZP_OBJECT_TYPE_|ObjectType|Bindery object types: the objectType arguments of the bindery, login and queue natives."
  "ZP_NAME_SPACE_|NameSpace|Name spaces: the nameSpace arguments of the file-system natives."
  "ZP_INFO_|EntryInfo|Entry information masks: which fields of an NSEntryInfo the file-system natives fill (OR them together)."
  "ZP_OPEN_|OpenCreate|Open and create modes of CalJNI.ZPOpenCreateNSEntry (OR them together)."
  "ZP_CONN_INFO_|ConnInfo|Connection information types of ClxJNI.ZPCGetConnInfo and ZPCScanConnInfo."
  "ZP_DCK_|ContextKey|Directory context keys of ClxJNI.ZPDSGetContext and ZPDSSetContext."
  "ZP_DS_INFO_|InfoType|Directory information types: what a read or search returns of each attribute."
  "ZP_DS_SEARCH_|SearchScope|Search scopes of the directory search natives."
  "ZP_SYNTAX_|Syntax|Attribute syntax ids: the syntax of a directory value, as NetAttributeValue.syntax() gives it.")
