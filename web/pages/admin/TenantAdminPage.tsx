// The enterprise administrator's page: the console's state and requests around the stateless view.
import { TenantAdminView } from './TenantAdminView';
import { useTenantAdmin } from './useTenantAdmin';

export function TenantAdminPage() {
  return <TenantAdminView {...useTenantAdmin()} />;
}
