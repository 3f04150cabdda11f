<%@ page contentType="text/html; charset=GBK" %>
<html>
<head><title>brudel</title></head>
<body></body>
</html>
