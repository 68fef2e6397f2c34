-- Roles are cluster-wide: create them once.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'tavro_user') THEN
    CREATE ROLE tavro_user NOLOGIN;
  END IF;
END $$;
