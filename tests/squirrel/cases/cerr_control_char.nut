local x = 1	
