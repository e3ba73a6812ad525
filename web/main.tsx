import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppProvider } from './state/AppStore';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <AppProvider>
      <main className="app-root" />
    </AppProvider>
  </StrictMode>,
);
