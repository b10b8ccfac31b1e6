	DB	0AAh	;000F
V2010:	DW	01234h	;Limit, upper
	DB	077h	;0012
	DB	000h	;0013
