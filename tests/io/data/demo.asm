	DB	07Fh	;Idle
	DW	01234h	;Limit, upper
	;Map: Spark [deg]
	; 3 x 2
	DB	014h,019h,01Eh
	DB	016h,01Ah,020h

	;Func: Curve
	DB	001h,002h
	DB	003h,004h

