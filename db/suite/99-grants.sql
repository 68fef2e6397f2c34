-- The application role reaches everything of the suite's schemas.
DO $$
DECLARE s text;
BEGIN
  FOREACH s IN ARRAY ARRAY['tavro','tavro_ven','tavro_pcp','tavro_mat','tavro_fis','tavro_fin','tavro_rh','tavro_fro','tavro_pec'] LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO tavro_user', s);
    EXECUTE format('GRANT ALL ON ALL TABLES IN SCHEMA %I TO tavro_user', s);
    EXECUTE format('GRANT ALL ON ALL SEQUENCES IN SCHEMA %I TO tavro_user', s);
    EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO tavro_user', s);
    EXECUTE format('GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA %I TO tavro_user', s);
  END LOOP;
END $$;
