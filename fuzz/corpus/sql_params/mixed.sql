SELECT * FROM orders WHERE id = :id AND name = :name AND price::numeric > :"my price" -- :not
/* :none */ AND a = ':x' AND [b:c] = `d:e` AND "f:g" = :id