import { cutText } from '../lib/cutText';
import type { User } from '../state/types';
import { Icons } from './Icons';
import { visibleNavItems, type PageKey } from './nav';

interface AppFrameSidebarProps {
  user: User;
  page: PageKey;
  onSelect: (page: PageKey) => void;
  onSignOut: () => void;
}

/** The sidebar's content: brand, command card, navigation and the user's enterprise. */
export function AppFrameSidebar({ user, page, onSelect, onSignOut }: AppFrameSidebarProps) {
  const enterprise = user.enterprise?.short ?? '';
  return (
    <>
      <div className="sb-brand">
        <Icons.Logo size={30} />
        <div>
          <div className="sb-brand-title">澄枢</div>
          <div className="sb-brand-sub">协同经营版</div>
        </div>
      </div>
      <div className="sb-command">
        <span className="sb-cmd-dot" />
        <div>
          <b>澄枢总指挥</b>
          <div className="sb-cmd-sub">统一调度中</div>
        </div>
        <span className="sb-cmd-pulse" />
      </div>
      <nav className="sb-nav">
        <div className="sb-nav-label">工作台</div>
        {visibleNavItems(user.role).map((item) => {
          const Icon = Icons[item.icon];
          return (
            <button
              type="button"
              key={item.key}
              className={item.key === page ? 'sb-nav-item on' : 'sb-nav-item'}
              onClick={() => onSelect(item.key)}
            >
              <Icon size={19} />
              <span className="sb-nav-text">
                <b>{item.label}</b>
                <span className="dim">{item.desc}</span>
              </span>
            </button>
          );
        })}
      </nav>
      <div className="sb-bottom">
        <div className="sb-tenant glass">
          <Icons.Building size={16} />
          <div>
            <b title={enterprise}>{cutText(enterprise)}</b>
            <div className="dim cut" title={user.department}>
              {cutText(user.department)}
            </div>
          </div>
        </div>
        <SignOutButton onSignOut={onSignOut} />
      </div>
    </>
  );
}

export function SignOutButton({ onSignOut }: { onSignOut: () => void }) {
  return (
    <button type="button" className="sb-logout" title="退出登录" aria-label="退出登录" onClick={onSignOut}>
      <Icons.Logout size={17} />
    </button>
  );
}
